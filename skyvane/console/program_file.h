#pragma once

// Files the console operations open in the program folder. A file name comes
// from the user (or a batch) and is a plain name in that folder: one with a
// folder separator, a drive, or the name "." or ".." is refused, so it can
// never reach outside.

#include <filesystem>
#include <optional>
#include <string_view>

namespace skyvane {

// `cp932Name` in `programDirectory`; std::nullopt when the name is empty, not
// CP932 or not a plain file name.
std::optional<std::filesystem::path> ProgramFilePath(const std::filesystem::path& programDirectory,
                                                     std::string_view cp932Name);

} // namespace skyvane
