/*
 * Drives a single program-file send. The user picks an .ipc file, or in automatic mode the command
 * line supplies one. The file goes into slot 0 of the session's transfer list with count 1, and
 * then StartSend posts the send request. The result arrives as a LinkResultEvent because the
 * constructor registers the dialog as the router's result window. sending_ blocks done until that
 * result, and done sets the run's end flag in automatic mode when nothing was sent.
 */
#include "cordivo/dialogs/program_update_dialog.h"

#include "common/platform/path_text.h"
#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/dialogs/run_failure.h"
#include "cordivo/forms/cordivo_strings.h"
#include "ui_program_update_dialog.h"

#include <QFileDialog>
#include <QTimer>

namespace kit {

ProgramUpdateDialog::ProgramUpdateDialog(CordivoRun& run, QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::ProgramUpdateDialog>()), run_(run) {
    ui_->setupUi(this);
    FinishTemplate();
    // Update stays disabled until ChooseFile has put a checked file in the list.
    ui_->updateButton->setEnabled(false);
    connect(ui_->browseButton, &QPushButton::clicked, this, &ProgramUpdateDialog::ChooseFile);
    connect(ui_->updateButton, &QPushButton::clicked, this, &ProgramUpdateDialog::Update);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    run_.router->SetCurrentResultWindow(this);
    if (run_.commandLine.automatic()) {
        setWindowState(Qt::WindowMinimized);
        // The zero-time single shot starts the automatic send from the event loop, after the
        // constructor has returned.
        QTimer::singleShot(0, this, &ProgramUpdateDialog::AutomaticStart);
    }
}

ProgramUpdateDialog::~ProgramUpdateDialog() = default;

// Mode 2: the file of the command line, its name as the handset is to know it.
void ProgramUpdateDialog::AutomaticStart() {
    TransferList& list = run_.session->transfers;
    // Count 1 means only slot 0 is sent, whatever the other slots hold.
    list.names[0] = run_.commandLine.handsetFileName;
    list.paths[0] = run_.commandLine.file;
    list.count = 1;
    StartSend();
}

void ProgramUpdateDialog::ChooseFile() {
    QFileDialog chooser(this, QString(), ToQString(run_.session->programDirectory),
                        QString::fromUtf8("ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙ (*.ipc)"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    if (ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return;
    }
    const std::filesystem::path path = ToPath(chooser.selectedFiles().front());
    // The name is what the handset is told; the folder may have any name.
    const auto name = Cp932FileName(path);
    // An empty conversion result, like a name that IsProgramFileName refuses, stops here and
    // leaves the list untouched.
    if (!name || !IsProgramFileName(*name)) {
        ui::ShowStop(this, CordivoStrings().Text(kNotAProgramFile));
        return;
    }
    TransferList& list = run_.session->transfers;
    list.names[0] = *name;
    list.paths[0] = path;
    list.count = 1;
    ui_->fileNameEdit->setText(ToQString(*name));
    ui_->updateButton->setEnabled(true);
}

void ProgramUpdateDialog::Update() {
    StartSend();
}

// The dialog stays disabled while the transfer runs, so it is not asked twice.
void ProgramUpdateDialog::StartSend() {
    ProcessingDialog::Show(Sjis(kUpdatingProgramText));
    setEnabled(false);
    sending_ = true;
    run_.post({LINK_SEND_FILES, kKindProgram, 0});
}

void ProgramUpdateDialog::done(int result) {
    if (sending_) {
        // While a send runs, every close or accept is dropped. OnResult clears sending_ first, so
        // its own accept or reject goes through.
        return;
    }
    if (run_.commandLine.automatic() && !sent_) {
        // This is the same end flag that FailRun sets, raised when an automatic run closes without
        // a sent program.
        run_.endFlag = 1;
    }
    KitDialog::done(result);
}

bool ProgramUpdateDialog::event(QEvent* event) {
    if (event->type() == LinkResultEvent::kType) {
        OnResult(static_cast<LinkResultEvent*>(event)->result());
        // The custom event is consumed here and never reaches the base class.
        return true;
    }
    return KitDialog::event(event);
}

void ProgramUpdateDialog::OnResult(const LinkResult& result) {
    // The box closes and the dialog is re-enabled for every result code, including codes the
    // switch ignores.
    ProcessingDialog::Close();
    setEnabled(true);
    const bool interactive = !run_.commandLine.automatic();
    switch (result.code) {
    case RESULT_SEND:
        sending_ = false;
        // Only ok == 1 counts as sent; any other value is a failure.
        sent_ = result.ok == 1;
        if (sent_) {
            if (interactive) {
                ui::ShowInformation(this, CordivoStrings().Text(kProgramUpdated));
            } else {
                // In automatic mode success accepts at once. sent_ is already true, so done leaves
                // the end flag alone.
                accept();
            }
        } else if (interactive) {
            ui::ShowStop(this,
                         LinkErrorText(CordivoStrings().Text(kProgramUpdateFailed), result.error));
        } else {
            // An automatic failure sets the end flag itself and rejects without a box.
            run_.endFlag = 1;
            reject();
        }
        return;
    case RESULT_LINK_LOST:
        sending_ = false;
        FailRun(this, run_, CordivoStrings().Text(kHandsetDisconnected));
        // sending_ was cleared above, so this reject passes done. FailRun has already set the end
        // flag.
        reject();
        return;
    default:
        return;
    }
}

} // namespace kit
