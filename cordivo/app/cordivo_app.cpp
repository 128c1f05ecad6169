#include "cordivo/app/cordivo_app.h"

#include "common/settings/shared_settings.h"
#include "common/ui/message_box.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/forms/command_line.h"
#include "cordivo/transport/comm_thread.h"
#include "cordivo/transport/usb_thread.h"

#include <memory>

namespace kit {

int RunCordivo(const std::vector<std::string>& arguments) {
    CordivoRun run;
    run.commandLine = ParseCordivoCommandLine(arguments);

    SharedSettings settings = InitialSharedSettings(SettingsProgram::Cordivo);
    LocateSettingsFile(settings);
    // A file that fails the checks leaves the initial values, without a word.
    LoadSharedSettings(SettingsProgram::Cordivo, settings);

    LinkSession session;
    session.programDirectory = settings.programDirectory;
    if (run.commandLine.mode == 3) {
        session.handsetIdentifier = run.commandLine.third; // until the login reply replaces it
    }
    LinkResultRouter router;
    StartEvent startEvent;
    LinkThread::Options options;
    options.session = &session;
    options.router = &router;
    options.startEvent = &startEvent;
    options.trace = settings.debugFlag == 1;

    std::unique_ptr<LinkThread> link;
    CCommthread* lan = nullptr;
    if (run.commandLine.serialLink()) {
        link = std::make_unique<CUsbThread>(
            options, SerialLinkConfig{settings.comPort, settings.programDirectory, {}});
    } else {
        auto thread = std::make_unique<CCommthread>(
            options, LanLinkConfigFrom(settings, run.commandLine.handsetAddress));
        lan = thread.get();
        link = std::move(thread);
    }
    link->start();
    startEvent.Wait();

    // Without its socket the LAN link cannot reach the handset at all.
    if (lan != nullptr && !lan->socketError().empty()) {
        if (!run.commandLine.automatic()) {
            ui::ShowStop(nullptr, lan->socketError());
        }
        return CordivoExitCode(1);
    }

    run.session = &session;
    run.router = &router;
    run.post = [&link](const LinkRequest& request) { link->Post(request); };
    {
        CordivoMainDialog dialog(run);
        dialog.exec();
    }
    link.reset(); // LINK_END, and wait until the thread has ended
    return CordivoExitCode(run.endFlag);
}

} // namespace kit
