// Cordivo's dialogs for the screenshot command.

#include "cordivo/dialogs/about_dialog.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/dialogs/program_update_dialog.h"
#include "tools/screenshots/screen_registry.h"

#include <QCoreApplication>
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
    sample.run.commandLine.mode = mode;
    sample.run.session = &sample.session;
    sample.run.router = &sample.router;
    sample.run.post = [](const kit::LinkRequest&) {};
    return sample.run;
}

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
