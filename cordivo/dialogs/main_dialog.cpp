/*
 * Drives one Cordivo run from the main menu. The constructor makes this the result window,
 * disables the job buttons and posts LINK_CONNECT; results come in as LinkResultEvents through
 * event() into OnResult, which enables the buttons in interactive mode or queues RunAutomaticJob
 * in automatic mode. Each dialog opened from here runs modally, and afterwards the result window
 * is set back to this unless endFlag says the run failed. A failed connect, a lost link or a
 * disconnect result ends the dialog through End, whose result follows endFlag.
 */
#include "cordivo/dialogs/main_dialog.h"

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/control_id.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/dialogs/about_dialog.h"
#include "cordivo/dialogs/mail_settings_dialog.h"
#include "cordivo/dialogs/operation_settings_dialog.h"
#include "cordivo/dialogs/phone_book_dialog.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/dialogs/program_update_dialog.h"
#include "cordivo/dialogs/run_failure.h"
#include "cordivo/dialogs/save_update_dialog.h"
#include "cordivo/dialogs/wireless_settings_dialog.h"
#include "cordivo/forms/cordivo_strings.h"
#include "ui_main_dialog.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace kit {

CordivoMainDialog::CordivoMainDialog(CordivoRun& run, QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::CordivoMainDialog>()), run_(run),
      interactive_(!run.commandLine.automatic()) {
    ui_->setupUi(this);
    FinishTemplate();
    PressButtonsWithEnter(); // unlike the settings dialogs; there is no default button
    setWindowIcon(QIcon(QStringLiteral(":/cordivo/icon128.png")));
    // Set before LINK_CONNECT is posted at the end, so the connect result is delivered here.
    run_.router->SetCurrentResultWindow(this);

    windowMenu()->addSeparator();
    auto* about = windowMenu()->addAction(ToQString(CordivoStrings().Text(kAboutMenuItem)));
    about->setObjectName(QStringLiteral("aboutAction"));
    about->setProperty(ui::kControlIdProperty, 16);
    connect(about, &QAction::triggered, this, &CordivoMainDialog::OpenAbout);

    // Each button runs its dialog; a button whose dialog is not part of this
    // program yet does nothing.
    connect(ui_->phoneBookButton, &QPushButton::clicked, this, [this] {
        // Each dialog lives on the stack only for its modal run and is gone before Resume checks
        // endFlag.
        PhoneBookDialog phoneBook(run_, this);
        RunFromMenu(phoneBook);
    });
    connect(ui_->wirelessSettingsButton, &QPushButton::clicked, this, [this] {
        WirelessSettingsDialog wireless(run_, this);
        RunFromMenu(wireless);
    });
    connect(ui_->mailSettingsButton, &QPushButton::clicked, this, [this] {
        MailSettingsDialog mail(run_, this);
        RunFromMenu(mail);
    });
    connect(ui_->operationSettingsButton, &QPushButton::clicked, this, [this] {
        OperationSettingsDialog operation(run_, this);
        RunFromMenu(operation);
    });
    connect(ui_->programUpdateButton, &QPushButton::clicked, this,
            &CordivoMainDialog::OpenProgramUpdate);
    connect(ui_->saveUpdateButton, &QPushButton::clicked, this, &CordivoMainDialog::OpenSaveUpdate);
    connect(ui_->versionButton, &QPushButton::clicked, this, &CordivoMainDialog::OpenAbout);
    connect(ui_->backButton, &QPushButton::clicked, this, &CordivoMainDialog::reject);
    ui_->environmentSettingsButton->hide();
    ui_->versionButton->hide();
    // Only the six job buttons wait for the connect; the exit button is not in EnableButtons' list
    // and works while connecting.
    EnableButtons(false);

    ProcessingDialog::SetMainWindow(this);
    // Automatic runs show no connecting box and start minimized.
    if (interactive_) {
        ProcessingDialog::Show(Sjis(kConnectingText));
    } else {
        setWindowState(Qt::WindowMinimized);
    }
    // Posted last, once the result window, the buttons and the processing box are ready for the
    // result.
    run_.post({LINK_CONNECT, 0, 0});
}

CordivoMainDialog::~CordivoMainDialog() {
    // Closes a processing box still open and clears the main window it was tied to.
    ProcessingDialog::Close();
    ProcessingDialog::SetMainWindow(nullptr);
}

void CordivoMainDialog::EnableButtons(bool enabled) {
    for (QPushButton* button :
         {ui_->phoneBookButton, ui_->wirelessSettingsButton, ui_->mailSettingsButton,
          ui_->operationSettingsButton, ui_->programUpdateButton, ui_->saveUpdateButton}) {
        button->setEnabled(enabled);
    }
}

bool CordivoMainDialog::event(QEvent* event) {
    if (event->type() == LinkResultEvent::kType) {
        OnResult(static_cast<LinkResultEvent*>(event)->result());
        return true;
    }
    return KitDialog::event(event);
}

void CordivoMainDialog::OnResult(const LinkResult& result) {
    // Every result closes the processing box first, including codes the switch ignores.
    ProcessingDialog::Close();
    switch (result.code) {
    case RESULT_CONNECT:
        // Only ok equal to 1 counts as connected; any other value reports the connect error and
        // ends the run.
        if (result.ok == 1) {
            if (interactive_) {
                EnableButtons(true);
            } else {
                // Out of the result's delivery, so the job's dialog runs on
                // its own.
                QTimer::singleShot(0, this, &CordivoMainDialog::RunAutomaticJob);
            }
            return;
        }
        // The text is the connect failure message with the link error added; End then closes with
        // Accepted or Rejected by endFlag.
        FailRun(this, run_, LinkErrorText(CordivoStrings().Text(kCannotConnect), result.error));
        End();
        return;
    // A disconnect ends with whatever endFlag holds: Accepted after a clean logout, Rejected if
    // the run failed before.
    case RESULT_DISCONNECT:
        End();
        return;
    case RESULT_LINK_LOST:
        FailRun(this, run_, CordivoStrings().Text(kHandsetDisconnected));
        End();
        return;
    // Other codes are ignored beyond closing the processing box.
    default:
        return;
    }
}

void CordivoMainDialog::RunAutomaticJob() {
    // Mode 2 runs the program update; any other automatic mode runs the save and update job.
    if (run_.commandLine.mode == 2) {
        ProgramUpdateDialog update(run_, this);
        ui::RunModal(update);
    } else {
        SaveUpdateDialog saveUpdate(run_, this);
        ui::RunModal(saveUpdate);
    }
    // On a failed job End closes the dialog at once; LINK_DISCONNECT is still posted below in both
    // cases, so the handset is logged out.
    if (run_.endFlag == 1) {
        End();
    }
    // Taken back from the job's dialog so the disconnect result arrives here and ends the dialog
    // through RESULT_DISCONNECT.
    run_.router->SetCurrentResultWindow(this);
    run_.post({LINK_DISCONNECT, 0, 0});
}

void CordivoMainDialog::OpenProgramUpdate() {
    ProgramUpdateDialog update(run_, this);
    RunFromMenu(update);
}

void CordivoMainDialog::RunFromMenu(QDialog& dialog) {
    ui::RunModal(dialog);
    Resume();
}

void CordivoMainDialog::OpenSaveUpdate() {
    SaveUpdateDialog saveUpdate(run_, this);
    RunFromMenu(saveUpdate);
}

void CordivoMainDialog::Resume() {
    // A failed run ends the menu at once, and the result window is not taken back then.
    if (run_.endFlag == 1) {
        End();
        return;
    }
    run_.router->SetCurrentResultWindow(this);
}

void CordivoMainDialog::OpenAbout() {
    CordivoAboutDialog about(this);
    ui::RunModal(about);
}

void CordivoMainDialog::reject() {
    ui::MessageRequest question;
    question.text = ToQString(Sjis(kExitQuestion));
    question.caption = ToQString(Sjis(kExitCaption));
    question.icon = ui::MessageIcon::Question;
    question.buttons = ui::MessageButtons::YesNo;
    // Anything but Yes keeps the menu as it is; on Yes the dialog stays open until the disconnect
    // or a lost link ends it through End.
    if (ui::ShowMessage(this, question) != ui::MessageAnswer::Yes) {
        return;
    }
    ProcessingDialog::Show(Sjis(kDisconnectingText));
    run_.post({LINK_DISCONNECT, 0, 0});
}

void CordivoMainDialog::End() {
    ProcessingDialog::Close();
    // endFlag 0 closes with Accepted, any other value with Rejected.
    done(run_.endFlag == 0 ? QDialog::Accepted : QDialog::Rejected);
}

// Escape is this dialog's exit button, wherever the focus is.
bool CordivoMainDialog::eventFilter(QObject* watched, QEvent* event) {
    // Catches Escape from any widget in this window, even one that would use the key itself;
    // widgets of other windows, such as an open modal dialog, keep their Escape.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) {
            reject();
            return true;
        }
    }
    return KitDialog::eventFilter(watched, event);
}

void CordivoMainDialog::keyPressEvent(QKeyEvent* event) {
    // Escape that reaches the dialog itself without passing the filter also asks the exit
    // question.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    KitDialog::keyPressEvent(event);
}

} // namespace kit
