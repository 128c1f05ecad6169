#pragma once

// Whole-file reads and crash-safe replacement. A file is replaced by writing a
// complete new file beside it and renaming it over the old one, so an
// interruption never leaves half a file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The file's bytes; std::nullopt when it cannot be opened or a read fails
// before the end of the file (see file_source.h).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes `bytes` as the new content of `path`. A file that exists and is marked
// read-only (no owner write permission, the counterpart of the Windows
// read-only attribute) is refused even for a privileged user. The old file's
// permissions carry over. Returns false when nothing was changed.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace kit
