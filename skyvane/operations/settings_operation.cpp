/*
 * Holds the program folder given at construction and resolves the request's file name inside it
 * into the save file that the derived operations use.
 */
#include "skyvane/operations/settings_operation.h"

#include "common/platform/path_text.h"

namespace skyvane {

SettingsOperation::SettingsOperation(OperationPort& port, std::uint32_t startCode,
                                     std::filesystem::path programDirectory)
    : ConsoleOperation(port, startCode), programDirectory_(std::move(programDirectory)) {}

bool SettingsOperation::resolveSaveFile() {
    // This is set before the name is checked, so a refused name still reports the IP.
    setFailureText(request().ip);
    const auto path = kit::FileInFolder(programDirectory_, request().fileName);
    if (!path)
        return false;
    saveFile_ = *path;
    return true;
}

} // namespace skyvane
