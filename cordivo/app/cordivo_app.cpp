#include "cordivo/app/cordivo_app.h"

#include "common/settings/shared_settings.h"
#include "common/ui/message_box.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/forms/command_line.h"
#include "cordivo/forms/cordivo_strings.h"
#include "cordivo/transport/comm_thread.h"
#include "cordivo/transport/usb_thread.h"

namespace kit {
namespace {

// What the link thread works with; it must outlive the thread.
struct LinkParts {
    LinkSession session;
    LinkResultRouter router;
    StartEvent startEvent;
};

// A link thread that start-up gave up on may still be on its way. Ending it
// would mean waiting for it, so it is told to end right after its start and
// is left, with its parts, to the end of the process; this chain keeps them.
struct AbandonedLink {
    LinkThread* thread;
    LinkParts* parts;
    AbandonedLink* next;
};
AbandonedLink* abandonedLinks = nullptr;

void Abandon(std::unique_ptr<LinkThread> thread, std::unique_ptr<LinkParts> parts) {
    thread->Abandon();
    abandonedLinks = new AbandonedLink{thread.release(), parts.release(), abandonedLinks};
}

} // namespace

int RunCordivo(const std::vector<std::u16string>& arguments, const CordivoStartOptions& start) {
    CordivoRun run;
    run.commandLine = ParseCordivoCommandLine(arguments);

    SharedSettings settings = InitialSharedSettings(SettingsProgram::Cordivo);
    LocateSettingsFile(settings);
    // A file that fails the checks leaves the initial values, without a word.
    LoadSharedSettings(SettingsProgram::Cordivo, settings);

    auto parts = std::make_unique<LinkParts>();
    parts->session.programDirectory = settings.programDirectory;
    if (run.commandLine.mode == 3) {
        // until the login reply replaces it
        parts->session.handsetIdentifier = run.commandLine.identifier;
    }
    LinkThread::Options options;
    options.session = &parts->session;
    options.router = &parts->router;
    options.startEvent = &parts->startEvent;
    options.trace = settings.debugFlag == 1;

    std::unique_ptr<LinkThread> link;
    CCommthread* lan = nullptr;
    if (start.makeLink) {
        link = start.makeLink(options);
    } else if (run.commandLine.serialLink()) {
        link = std::make_unique<CUsbThread>(
            options, SerialLinkConfig{settings.comPort, settings.programDirectory, {}});
    } else {
        auto thread = std::make_unique<CCommthread>(
            options, LanLinkConfigFrom(settings, run.commandLine.handsetAddress));
        lan = thread.get();
        link = std::move(thread);
    }
    link->start();
    if (!parts->startEvent.WaitFor(start.linkStartLimit)) {
        if (!run.commandLine.automatic()) {
            ui::ShowStop(nullptr, CordivoStrings().Text(kLinkStartFailed));
        }
        if (link->isRunning()) {
            Abandon(std::move(link), std::move(parts));
        }
        return kCordivoExitFailed;
    }

    // Without its socket the LAN link cannot reach the handset at all.
    if (lan != nullptr && !lan->socketError().empty()) {
        if (!run.commandLine.automatic()) {
            ui::ShowStop(nullptr, lan->socketError());
        }
        return kCordivoExitFailed;
    }

    run.session = &parts->session;
    run.router = &parts->router;
    run.post = [&link](const LinkRequest& request) { link->Post(request); };
    {
        CordivoMainDialog dialog(run);
        dialog.exec();
    }
    link.reset(); // LINK_END, and wait until the thread has ended
    return ExitCodeForEndFlag(run.endFlag);
}

} // namespace kit
