// Cordivo's dialogs for the screenshot command.

#include "common/platform/atomic_file.h"
#include "common/text/cp932.h"
#include "cordivo/data/section_files.h"
#include "cordivo/dialogs/about_dialog.h"
#include "cordivo/dialogs/mail_settings_dialog.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/dialogs/program_update_dialog.h"
#include "cordivo/dialogs/wireless_settings_dialog.h"
#include "tools/screenshots/screen_registry.h"

#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using kit::screenshots::ScreenContext;
using kit::screenshots::ScreenRegistration;

// A run without a link thread; it lives as long as the command runs.
kit::CordivoRun& SampleRun(const ScreenContext& context, int mode) {
    struct Held {
        kit::LinkSession session;
        kit::LinkResultRouter router;
        kit::CordivoRun run;
    };
    static std::vector<std::unique_ptr<Held>> held;
    auto& sample = *held.emplace_back(std::make_unique<Held>());
    sample.session.programDirectory = context.programDirectory;
    sample.session.handsetIdentifier = "00a0de0123ab";
    sample.session.folders = kit::BuildWorkFolders(context.programDirectory, "00a0de0123ab");
    sample.run.commandLine.mode = mode;
    sample.run.session = &sample.session;
    sample.run.router = &sample.router;
    sample.run.post = [](const kit::LinkRequest&) {};
    return sample.run;
}

// A settings dialog as it shows after fetching `section` (written into its
// data file as the handset would send it).
template <typename Dialog>
std::unique_ptr<QWidget> Fetched(const ScreenContext& context, std::string_view fileName,
                                 std::string_view section,
                                 const std::vector<std::string>& entries) {
    auto& run = SampleRun(context, 0);
    std::string text = "[" + std::string(section) + "]\r\n";
    for (const std::string& entry : entries) {
        text += entry + "\r\n";
    }
    std::filesystem::create_directories(run.session->folders.dataFolder);
    kit::ReplaceFileAtomically(run.session->folders.dataFolder + std::string(fileName), text);
    auto dialog = std::make_unique<Dialog>(run);
    QCoreApplication::sendPostedEvents(dialog.get(), kit::SettingsDialog::kStartEvent);
    kit::LinkResultEvent fetched({kit::RESULT_RECEIVE, 1, 0});
    QCoreApplication::sendEvent(dialog.get(), &fetched);
    return dialog;
}

cordivo::WirelessValues SampleWireless() {
    cordivo::WirelessValues v;
    v.version = "1.00";
    auto& office = v.profiles[0];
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
    v.profiles[1].ssid = "WAREHOUSE";
    v.profiles[1].securityMode = "2";
    v.profiles[1].passkey = "00112233445566778899aabbcc";
    v.profiles[1].dhcp = "1";
    v.dataRate = "1";
    v.scanChannels = {"1", "6", "11", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    v.wirelessPort = "60062";
    return v;
}

cordivo::MailValues SampleMail() {
    cordivo::MailValues v;
    v.version = "1.00";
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
    v.signature = kit::Sjis("山田　太郎\\n営業部");
    v.quote = "1";
    v.checkInterval = "15";
    v.checkIntervalFlag = "1";
    return v;
}

const ScreenRegistration wireless{"cordivo-wireless-settings", [](const ScreenContext& context) {
                                      return Fetched<kit::WirelessSettingsDialog>(
                                          context, "dat_wireless_00a0de0123ab.ini",
                                          cordivo::kWirelessSection,
                                          cordivo::WirelessEntries(SampleWireless()));
                                  }};
const ScreenRegistration mail{"cordivo-mail-settings", [](const ScreenContext& context) {
                                  return Fetched<kit::MailSettingsDialog>(
                                      context, "dat_mail_00a0de0123ab.ini", cordivo::kMailSection,
                                      cordivo::MailEntries(SampleMail()));
                              }};
const ScreenRegistration menu{"cordivo-main", [](const ScreenContext& context) {
                                  auto& run = SampleRun(context, 0);
                                  auto dialog = std::make_unique<kit::CordivoMainDialog>(run);
                                  kit::LinkResultEvent connected({kit::RESULT_CONNECT, 1, 0});
                                  QCoreApplication::sendEvent(dialog.get(), &connected);
                                  return dialog;
                              }};
const ScreenRegistration update{"cordivo-program-update", [](const ScreenContext& context) {
                                    return std::make_unique<kit::ProgramUpdateDialog>(
                                        SampleRun(context, 0));
                                }};
const ScreenRegistration about{"cordivo-about", [](const ScreenContext&) {
                                   return std::make_unique<kit::CordivoAboutDialog>();
                               }};

} // namespace
