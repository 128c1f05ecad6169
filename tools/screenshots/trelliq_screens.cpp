// Trelliq's dialogs for the screenshot command.

#include "tools/screenshots/screen_registry.h"
#include "trelliq/launcher_dialog.h"
#include "trelliq/launcher_settings_dialog.h"
#include "trelliq/version_dialog.h"

#include <memory>
#include <vector>

namespace {

using kit::screenshots::ScreenContext;
using kit::screenshots::ScreenRegistration;

// Values held by the launcher; each dialog edits its own copy, which lives as
// long as the command runs.
kit::SharedSettings& SampleSettings(const ScreenContext& context) {
    // Being static, the vector keeps every settings object made here until the program ends. Each
    // call appends a new one, so no two dialogs share values. A reference returned earlier stays
    // valid when the vector grows, because only the unique_ptr moves.
    static std::vector<std::unique_ptr<kit::SharedSettings>> held;
    auto& sample = *held.emplace_back(std::make_unique<kit::SharedSettings>());
    // The file is located first, and the fields set after it hold the sample values the dialogs
    // show.
    kit::LocateSettingsFileIn(sample, context.programDirectory);
    sample.port = kit::kDefaultPort;
    sample.port2 = kit::kDefaultPort2;
    sample.serverAddress = "192.168.1.10";
    sample.userName = "installer";
    sample.password = "secret";
    sample.imagePath = "/firmware/ap.bin";
    sample.comPort = 1;
    return sample;
}

// Each registration is a namespace-scope constant, and its lambda builds a new dialog on every
// call, with a fresh settings object from SampleSettings.
const ScreenRegistration launcher{"trelliq-launcher", [](const ScreenContext& context) {
                                      return std::make_unique<trelliq::LauncherDialog>(
                                          SampleSettings(context));
                                  }};
const ScreenRegistration settingsDialog{
    "trelliq-settings", [](const ScreenContext& context) {
        return std::make_unique<trelliq::LauncherSettingsDialog>(SampleSettings(context));
    }};
// The version dialog takes no settings, so its context goes unused.
const ScreenRegistration version{"trelliq-version", [](const ScreenContext&) {
                                     return std::make_unique<trelliq::VersionDialog>();
                                 }};

} // namespace
