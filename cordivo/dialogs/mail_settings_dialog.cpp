/*
 * Binds the mail settings widgets to MailForm within the SettingsDialog fetch and update cycle.
 * ShowFetchedData reads the mail section from the fetched file, loads it into the form and shows
 * the form's view. StoreForUpdate gathers the edits and combos into a MailInput, lets the form
 * check and store it, then writes the section back to the same path. The constructor attaches the
 * typing limits before any value is shown.
 */
#include "cordivo/dialogs/mail_settings_dialog.h"

#include "common/ui/message_box.h"
#include "common/ui/typing_limit.h"
#include "cordivo/data/data_files.h"
#include "cordivo/data/section_files.h"
#include "cordivo/dialogs/form_binding.h"
#include "ui_mail_settings_dialog.h"

#include <QKeyEvent>

namespace kit {
namespace {

// The exchange plan: the mail data file in the data folder, kind 4, and the two texts shown while
// it is fetched and while it is updated.
const SettingsExchangePlan kExchange{
    {DataFile::Mail}, ExchangeFolder::Data, 4, "メール設定データ取得中", "メール設定データ更新中"};

} // namespace

MailSettingsDialog::MailSettingsDialog(CordivoRun& run, QWidget* parent)
    : SettingsDialog(run, kExchange, parent), ui_(std::make_unique<Ui::MailSettingsDialog>()) {
    ui_->setupUi(this);
    FinishTemplate();
    for (QLineEdit* edit : {ui_->nameEdit, ui_->mailAddressEdit, ui_->replyAddressEdit,
                            ui_->popServerEdit, ui_->smtpServerEdit, ui_->accountEdit}) {
        // Line edits use the kit's shared limit; the signature, a multi-line edit, uses this
        // program's LimitTyping, which counts a line break as two bytes.
        ui::LimitTyping(*edit, kMailTextLimit);
    }
    ui::LimitTyping(*ui_->popPortEdit, kMailPortLimit);
    ui::LimitTyping(*ui_->smtpPortEdit, kMailPortLimit);
    ui::LimitTyping(*ui_->passwordEdit, kMailPasswordLimit);
    LimitTyping(ui_->signatureEdit, kMailSignatureLimit);
    ui::LimitTyping(*ui_->checkIntervalEdit, kMailIntervalLimit);

    connect(ui_->updateButton, &QPushButton::clicked, this, &SettingsDialog::Update);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

MailSettingsDialog::~MailSettingsDialog() = default;

bool MailSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    // For the signature, Return and Enter presses and releases go to the edit as line breaks and
    // never reach the base filter; every other event takes the base filter's course.
    if (watched == ui_->signatureEdit &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return false; // the edit takes it
        }
    }
    return SettingsDialog::eventFilter(watched, event);
}

// Returns false when the fetched file cannot be read as a mail section, and then no widget is
// touched.
bool MailSettingsDialog::ShowFetchedData() {
    const auto values = ReadMailSection(exchange().PathOf(DataFile::Mail));
    if (!values) {
        return false;
    }
    form_.Load(*values);
    // Shown from the form's view rather than the raw values, because the combos take the indexes
    // the view gives.
    const MailView view = form_.View();
    // Each text goes through ShowCp932 so a field the user leaves untouched is written back byte
    // for byte.
    ShowCp932(ui_->nameEdit, view.name);
    ShowCp932(ui_->mailAddressEdit, view.mailAddress);
    ShowCp932(ui_->replyAddressEdit, view.replyAddress);
    ShowCp932(ui_->popServerEdit, view.popServer);
    ShowCp932(ui_->smtpServerEdit, view.smtpServer);
    ui_->popBeforeSmtpCombo->setCurrentIndex(view.popBeforeSmtpIndex);
    ShowCp932(ui_->popPortEdit, view.popPort);
    ShowCp932(ui_->smtpPortEdit, view.smtpPort);
    ShowCp932(ui_->accountEdit, view.account);
    ShowCp932(ui_->passwordEdit, view.password);
    ui_->keepServerCopyCombo->setCurrentIndex(view.serverCopyIndex);
    ui_->addSignatureCombo->setCurrentIndex(view.signatureInsIndex);
    ShowCp932(ui_->signatureEdit, view.signature);
    ui_->insertQuoteCombo->setCurrentIndex(view.quoteIndex);
    ShowCp932(ui_->checkIntervalEdit, view.checkInterval);
    return true;
}

// Returns false, with the dialog still holding its input, when a check or the write fails; true
// only once the section is written.
bool MailSettingsDialog::StoreForUpdate() {
    MailInput input;
    input.name = EnteredCp932(ui_->nameEdit);
    input.mailAddress = EnteredCp932(ui_->mailAddressEdit);
    input.replyAddress = EnteredCp932(ui_->replyAddressEdit);
    input.popServer = EnteredCp932(ui_->popServerEdit);
    input.smtpServer = EnteredCp932(ui_->smtpServerEdit);
    input.popBeforeSmtpIndex = ui_->popBeforeSmtpCombo->currentIndex();
    input.popPort = EnteredCp932(ui_->popPortEdit);
    input.smtpPort = EnteredCp932(ui_->smtpPortEdit);
    input.account = EnteredCp932(ui_->accountEdit);
    input.password = EnteredCp932(ui_->passwordEdit);
    input.serverCopyIndex = ui_->keepServerCopyCombo->currentIndex();
    input.signatureInsIndex = ui_->addSignatureCombo->currentIndex();
    input.signature = EnteredCp932(ui_->signatureEdit);
    input.quoteIndex = ui_->insertQuoteCombo->currentIndex();
    input.checkInterval = EnteredCp932(ui_->checkIntervalEdit);
    // A failed check shows its message, focuses the control it names, and nothing is written.
    if (const auto failure = form_.Store(input)) {
        ShowFailure(*this, *failure);
        return false;
    }
    const auto path = exchange().PathOf(DataFile::Mail);
    // An empty path is reported as a write failure and never handed to the writer.
    if (path.empty() || !WriteMailSection(path, form_.values())) {
        ui::ShowStop(this, DataFileWriteFailedText());
        return false;
    }
    return true;
}

} // namespace kit
