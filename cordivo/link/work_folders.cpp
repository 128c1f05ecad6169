/*
 * Derives Cordivo's fixed work folders below the program directory, plus the handset's folder
 * named after the login identifier, and refuses an identifier that is not a safe file name.
 */
#include "cordivo/link/work_folders.h"

#include "common/platform/path_text.h"

#include <string>

namespace kit {

std::optional<WorkFolders> BuildWorkFolders(const std::filesystem::path& programDirectory,
                                            std::string_view identifier) {
    // Both checks must pass. The identifier "123456789012" gives the folder IPCL123456789012 below
    // the program directory.
    auto handsetFolder = FileInFolder(programDirectory, "IPCL" + std::string(identifier));
    if (!IsSafeFileName(identifier) || !handsetFolder) {
        return std::nullopt;
    }
    WorkFolders folders;
    folders.programFolder = programDirectory;
    folders.telBookFolder = programDirectory / "TELBOOK";
    folders.dataFolder = programDirectory / "DATA";
    folders.melodyFolder = programDirectory / "MELODY";
    folders.melodyWorkFolder = programDirectory / "MELODYWORK";
    folders.handsetFolder = std::move(*handsetFolder);
    return folders;
}

} // namespace kit
