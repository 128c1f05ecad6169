#pragma once

// Where text meets a path. A path on the PC is a std::filesystem::path from
// where it is found to where a file is opened; text becomes part of a path in
// the few places below, each with the text's encoding in its name.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// UTF-8 text (the kit's own literal file names, a test's names) to a path and
// back. A plain std::filesystem::path(std::string) would read the string in
// the C library's narrow code page on Windows instead.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// A name given as CP932 text (a handset's identifier or melody file name, a
// save-file name made from a device's data, a file name the user typed) may
// become part of a path only when it stays in the folder it is put in: not
// empty, not "." or "..", no "/", "\" or ":" (the second byte of a CP932
// double-byte character is not taken for a "\"), and no control bytes.
bool IsSafeFileName(std::string_view cp932Name);

// The file `cp932Name` in `folder`: the one conversion of a CP932 name into a
// path component. nullopt when the name is not safe (above) or not CP932 text.
std::optional<std::filesystem::path> FileInFolder(const std::filesystem::path& folder,
                                                  std::string_view cp932Name);

// A path's last component as CP932 text (the name a file is known by on a
// device); nullopt when CP932 cannot hold it.
std::optional<std::string> Cp932FileName(const std::filesystem::path& path);

// Whether two CP932 file names name the same file in one folder: exactly the
// same bytes, or on Windows, whose file systems ignore case, the same but for
// the case of ASCII letters.
bool SameCp932FileName(std::string_view a, std::string_view b);

} // namespace kit
