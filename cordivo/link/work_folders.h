#pragma once

// Cordivo's work folders below its program directory. They are computed when
// a login succeeds, because the handset's own folder is named after the
// identifier in the login reply; the dialogs create a folder when they first
// write into it.

#include <filesystem>
#include <optional>
#include <string_view>

namespace kit {

struct WorkFolders {
    std::filesystem::path programFolder;    // the program directory
    std::filesystem::path telBookFolder;    // "TELBOOK"
    std::filesystem::path dataFolder;       // "DATA"
    std::filesystem::path melodyFolder;     // "MELODY", melodies common to all handsets
    std::filesystem::path melodyWorkFolder; // "MELODYWORK"
    std::filesystem::path handsetFolder;    // "IPCL" + identifier
    bool operator==(const WorkFolders&) const = default;
};

// The folders below `programDirectory`; the handset's folder takes its name
// from the CP932 `identifier`. nullopt when the identifier is not a safe file
// name or not CP932 text (see FileInFolder). Creates no folder.
std::optional<WorkFolders> BuildWorkFolders(const std::filesystem::path& programDirectory,
                                            std::string_view identifier);

} // namespace kit
