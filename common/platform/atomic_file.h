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
// read-only is refused (see IsMarkedReadOnly). The old file's permissions (on
// Windows its attributes) carry over. Returns false when nothing was changed.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Whether `path` is a file marked read-only: the Windows read-only attribute,
// or on POSIX no owner write permission (its counterpart, which holds here even
// for a privileged user).
bool IsMarkedReadOnly(const std::filesystem::path& path);

// Puts the complete file `replacement` in the place of `target` in one step:
// rename(2) on POSIX, MoveFileExW on Windows with the replaced file's
// attributes (hidden, system, archive) carried over. False when `target` was
// left as it was (on Windows, for instance, while another program holds it
// open without sharing its deletion); `replacement` is then still there.
bool RenameOver(const std::filesystem::path& replacement, const std::filesystem::path& target);

} // namespace kit
