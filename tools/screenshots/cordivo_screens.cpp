// Cordivo's dialogs for the screenshot command.

#include "common/platform/atomic_file.h"
#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/data/section_files.h"
#include "cordivo/dialogs/about_dialog.h"
#include "cordivo/dialogs/mail_settings_dialog.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/dialogs/program_update_dialog.h"
#include "cordivo/dialogs/save_update_dialog.h"
#include "cordivo/dialogs/wireless_settings_dialog.h"
#include "tools/screenshots/screen_registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using kit::screenshots::ScreenContext;
using kit::screenshots::ScreenRegistration;

// A run without a link thread; it lives as long as the command runs.
kit::CordivoRun& SampleRun(const ScreenContext& context, int mode) {
    // Session, router and run are kept together so that the run's pointers stay valid; each Held
    // is on the heap, so growing the vector does not move it.
    struct Held {
        kit::LinkSession session;
        kit::LinkResultRouter router;
        kit::CordivoRun run;
    };
    // The static vector keeps every sample until exit, because dialogs go on using the run after
    // this function returns; each call adds a fresh sample.
    static std::vector<std::unique_ptr<Held>> held;
    auto& sample = *held.emplace_back(std::make_unique<Held>());
    sample.session.programDirectory = context.programDirectory;
    sample.session.handsetIdentifier = "00a0de0123ab";
    sample.session.folders = *kit::BuildWorkFolders(context.programDirectory, "00a0de0123ab");
    // mode goes into the run's command line; every caller in this file passes 0.
    sample.run.commandLine.mode = mode;
    sample.run.session = &sample.session;
    sample.run.router = &sample.router;
    // Requests are dropped, so nothing leaves the process; results are sent to the dialogs by
    // hand.
    sample.run.post = [](const kit::LinkRequest&) {};
    return sample.run;
}

// A settings dialog as it shows after fetching `section` (written into its
// data file as the handset would send it).
template <typename Dialog>
std::unique_ptr<QWidget> Fetched(const ScreenContext& context, std::string_view fileName,
                                 std::string_view section,
                                 const std::vector<std::string>& entries) {
    // Writes `section` as a "[name]" header followed by one CR LF line per entry, into the data
    // folder under fileName, and only then builds the dialog, so the file is there when the result
    // arrives.
    auto& run = SampleRun(context, 0);
    std::string text = "[" + std::string(section) + "]\r\n";
    for (const std::string& entry : entries) {
        text += entry + "\r\n";
    }
    // The scratch directory starts empty, so the data folder has to be made before the atomic
    // replace can write into it.
    std::filesystem::create_directories(run.session->folders.dataFolder);
    kit::ReplaceFileAtomically(run.session->folders.dataFolder / fileName, text);
    auto dialog = std::make_unique<Dialog>(run);
    // The start event is handled before the receive result, so the dialog has started when its
    // fetch answer comes; both calls are synchronous, so the dialog is ready when it is returned.
    QCoreApplication::sendPostedEvents(dialog.get(), kit::SettingsDialog::kStartEvent);
    kit::LinkResultEvent fetched({kit::RESULT_RECEIVE, 1, 0});
    QCoreApplication::sendEvent(dialog.get(), &fetched);
    return dialog;
}

kit::WirelessValues SampleWireless() {
    kit::WirelessValues v;
    v.version = "1.00";
    auto& office = v.profiles[0];
    // Profile 0 is set by aggregate initialisation in member order; each {} leaves that member
    // value-initialised.
    office = {"OFFICE-AP",
              "1",
              "0123456789",
              "0",
              {"192", "168", "10", "21"},
              {"255", "255", "255", "0"},
              {"192", "168", "10", "1"},
              {},
              {"192", "168", "10", "2"},
              {}};
    // Profile 1 is set member by member; the remaining members of profile 1 and every other
    // profile keep their defaults.
    v.profiles[1].ssid = "WAREHOUSE";
    v.profiles[1].securityMode = "2";
    v.profiles[1].passkey = "00112233445566778899aabbcc";
    v.profiles[1].dhcp = "1";
    v.dataRate = "1";
    // Fourteen channel entries, of which only the first three are nonzero.
    v.scanChannels = {"1", "6", "11", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    v.wirelessPort = "60062";
    return v;
}

kit::MailValues SampleMail() {
    kit::MailValues v;
    v.version = "1.00";
    // Sjis converts the text to CP932 bytes, the encoding these values are kept in.
    v.userName = kit::Sjis("山田　太郎");
    v.mailAddr = "taro@example.jp";
    v.reply = "taro@example.jp";
    v.popServer = "pop.example.jp";
    v.smtpServer = "smtp.example.jp";
    v.popBeforeSmtp = "0";
    v.popAccount = "taro";
    v.popPassword = "secret";
    v.storeCopy = "1";
    v.signatureIns = "1";
    // The "\\n" in the source is a backslash followed by n, two characters in the value and not a
    // line break.
    v.signature = kit::Sjis("山田　太郎\\n営業部");
    v.quote = "1";
    v.checkInterval = "15";
    v.checkIntervalFlag = "1";
    return v;
}

// The file name embeds the same identifier that SampleRun puts into the session and its folders,
// so the two have to be changed together.
const ScreenRegistration wireless{"cordivo-wireless-settings", [](const ScreenContext& context) {
                                      return Fetched<kit::WirelessSettingsDialog>(
                                          context, "dat_wireless_00a0de0123ab.ini",
                                          kit::kWirelessSection,
                                          kit::WirelessEntries(SampleWireless()));
                                  }};
const ScreenRegistration mail{"cordivo-mail-settings", [](const ScreenContext& context) {
                                  return Fetched<kit::MailSettingsDialog>(
                                      context, "dat_mail_00a0de0123ab.ini", kit::kMailSection,
                                      kit::MailEntries(SampleMail()));
                              }};
const ScreenRegistration menu{"cordivo-main", [](const ScreenContext& context) {
                                  auto& run = SampleRun(context, 0);
                                  auto dialog = std::make_unique<kit::CordivoMainDialog>(run);
                                  // Sending the connect result synchronously puts the main dialog
                                  // into the state that follows a connection before it is shown.
                                  kit::LinkResultEvent connected({kit::RESULT_CONNECT, 1, 0});
                                  QCoreApplication::sendEvent(dialog.get(), &connected);
                                  return dialog;
                              }};
const ScreenRegistration update{"cordivo-program-update", [](const ScreenContext& context) {
                                    return std::make_unique<kit::ProgramUpdateDialog>(
                                        SampleRun(context, 0));
                                }};
const ScreenRegistration saveUpdate{"cordivo-save-update", [](const ScreenContext& context) {
                                        return std::make_unique<kit::SaveUpdateDialog>(
                                            SampleRun(context, 0));
                                    }};

// The exit question exactly as the main dialog asks it (answered "No").
const ScreenRegistration exitQuestion{
    "cordivo-exit-question", [](const ScreenContext& context) -> std::unique_ptr<QWidget> {
        // The dialog lives only in this lambda; only the message box rebuilt from the recorded
        // question is returned.
        kit::CordivoMainDialog dialog(SampleRun(context, 0));
        kit::LinkResultEvent connected({kit::RESULT_CONNECT, 1, 0});
        QCoreApplication::sendEvent(&dialog, &connected);
        kit::ui::MessageScript asked;
        // The answer is queued before reject() so that the question reject() asks is recorded and
        // answered at once, without waiting for a click.
        asked.Answer(kit::ui::MessageAnswer::No);
        dialog.reject();
        // at(0) throws if no message was recorded; the first recorded message is rebuilt as a box
        // without a parent.
        return kit::ui::BuildMessageBox(nullptr, asked.shown().at(0));
    }};

// The file dialog that "ﾌｧｲﾙ参照" opens, over a program directory that holds
// two program files. It lives only while it runs, so its picture is kept.
const ScreenRegistration programFileChooser{
    "cordivo-program-file-chooser", [](const ScreenContext& context) -> std::unique_ptr<QWidget> {
        // The two program files are written before the dialog is made, so the chooser finds them
        // in the program directory.
        for (const char* name : {"IPCL_V2.ipc", "IPCL_V3.ipc"}) {
            std::ofstream(context.programDirectory / name) << "program";
        }
        kit::ProgramUpdateDialog dialog(SampleRun(context, 0));
        auto picture = std::make_unique<QLabel>();
        // The script takes the place of the chooser's modal run: it shows the chooser, takes its
        // picture, hides it and reports Rejected, so the update dialog carries on as if the user
        // cancelled.
        kit::ui::ModalScript chooser([&](QDialog& opened) {
            opened.show();
            // Qt fills the file list from a thread of its own.
            const QFileSystemModel* files = opened.findChild<QFileSystemModel*>();
            const QString folder = kit::ToQString(context.programDirectory);
            const QDeadlineTimer deadline(2000);
            // Polls every 10 ms, for at most 2000 ms, until the folder has at least two rows; when
            // no file system model is found, the loop is skipped.
            while (files != nullptr && files->rowCount(files->index(folder)) < 2 &&
                   !deadline.hasExpired()) {
                QApplication::processEvents();
                QThread::msleep(10);
            }
            // One more round of events, so that rows which arrived during the last sleep are
            // painted before the grab.
            QApplication::processEvents();
            picture->setPixmap(opened.grab());
            picture->setFixedSize(opened.size()); // a window is otherwise kept to 2/3 of the screen
            picture->setWindowTitle(opened.windowTitle());
            opened.hide();
            return static_cast<int>(QDialog::Rejected);
        });
        // The click opens the chooser, which the script runs to its end inside the click, so the
        // picture is complete when it is returned.
        dialog.findChild<QPushButton*>(QStringLiteral("browseButton"))->click();
        return picture;
    }};
const ScreenRegistration about{"cordivo-about", [](const ScreenContext&) {
                                   return std::make_unique<kit::CordivoAboutDialog>();
                               }};

} // namespace
