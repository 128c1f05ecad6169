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

const SettingsExchangeSpec kExchange{
    {DataFile::Mail}, ExchangeFolder::Data, 4, "メール設定データ取得中", "メール設定データ更新中"};

} // namespace

MailSettingsDialog::MailSettingsDialog(CordivoRun& run, QWidget* parent)
    : SettingsDialog(run, kExchange, parent), ui_(std::make_unique<Ui::MailSettingsDialog>()) {
    ui_->setupUi(this);
    FinishTemplate();
    for (QLineEdit* edit :
         {ui_->id1051, ui_->id1054, ui_->id1055, ui_->id1056, ui_->id1057, ui_->id1008}) {
        ui::LimitTyping(*edit, kMailTextLimit);
    }
    ui::LimitTyping(*ui_->id1010, kMailPortLimit);
    ui::LimitTyping(*ui_->id1011, kMailPortLimit);
    ui::LimitTyping(*ui_->id1009, kMailPasswordLimit);
    LimitTyping(ui_->id1015, kMailSignatureLimit);
    ui::LimitTyping(*ui_->id1012, kMailIntervalLimit);

    connect(ui_->id1029, &QPushButton::clicked, this, &SettingsDialog::Update);
    connect(ui_->id2, &QPushButton::clicked, this, &QDialog::reject);
}

MailSettingsDialog::~MailSettingsDialog() = default;

bool MailSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->id1015 &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return false; // the edit takes it
        }
    }
    return SettingsDialog::eventFilter(watched, event);
}

bool MailSettingsDialog::ShowFetchedData() {
    const auto values = ReadMailSection(exchange().PathOf(DataFile::Mail));
    if (!values) {
        return false;
    }
    form_.Load(*values);
    const MailView view = form_.View();
    ShowCp932(ui_->id1051, view.name);
    ShowCp932(ui_->id1054, view.mailAddress);
    ShowCp932(ui_->id1055, view.replyAddress);
    ShowCp932(ui_->id1056, view.popServer);
    ShowCp932(ui_->id1057, view.smtpServer);
    ui_->id1073->setCurrentIndex(view.popBeforeSmtpIndex);
    ShowCp932(ui_->id1010, view.popPort);
    ShowCp932(ui_->id1011, view.smtpPort);
    ShowCp932(ui_->id1008, view.account);
    ShowCp932(ui_->id1009, view.password);
    ui_->id1031->setCurrentIndex(view.serverCopyIndex);
    ui_->id1030->setCurrentIndex(view.signatureInsIndex);
    ShowCp932(ui_->id1015, view.signature);
    ui_->id1032->setCurrentIndex(view.quoteIndex);
    ShowCp932(ui_->id1012, view.checkInterval);
    return true;
}

bool MailSettingsDialog::StoreForUpdate() {
    MailInput input;
    input.name = EnteredCp932(ui_->id1051);
    input.mailAddress = EnteredCp932(ui_->id1054);
    input.replyAddress = EnteredCp932(ui_->id1055);
    input.popServer = EnteredCp932(ui_->id1056);
    input.smtpServer = EnteredCp932(ui_->id1057);
    input.popBeforeSmtpIndex = ui_->id1073->currentIndex();
    input.popPort = EnteredCp932(ui_->id1010);
    input.smtpPort = EnteredCp932(ui_->id1011);
    input.account = EnteredCp932(ui_->id1008);
    input.password = EnteredCp932(ui_->id1009);
    input.serverCopyIndex = ui_->id1031->currentIndex();
    input.signatureInsIndex = ui_->id1030->currentIndex();
    input.signature = EnteredCp932(ui_->id1015);
    input.quoteIndex = ui_->id1032->currentIndex();
    input.checkInterval = EnteredCp932(ui_->id1012);
    if (const auto failure = form_.Store(input)) {
        ShowFailure(*this, *failure);
        return false;
    }
    const auto path = exchange().PathOf(DataFile::Mail);
    if (path.empty() || !WriteMailSection(path, form_.values())) {
        ui::ShowStop(this, DataFileWriteFailedText());
        return false;
    }
    return true;
}

} // namespace kit
