#pragma once

// Where text meets a path. A path on the PC is a std::filesystem::path from
// where it is found to where a file is opened; text becomes part of a path in
// the few places below, each with the text's encoding in its name.

#include "common/platform/program_directory.h"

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
// become part of a path only when it names a file of its own in the folder it
// is put in: not empty, not "." or "..", no "/", "\" or ":" (the second byte
// of a CP932 double-byte character is not taken for a "\"), and no control
// bytes. With Windows rules (where the kit runs on Windows) also none of
// < > " | ? *, no device name (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9 in
// any case, alone or before an extension: "nul.mid" is the device too), and no
// "." or " " at the end, which Windows drops ("a.mid." would be "a.mid").
bool IsSafeFileName(std::string_view cp932Name, bool windowsRules = kWindowsPathRules);

// The file `cp932Name` in `folder`: the one conversion of a CP932 name into a
// path component. nullopt when the name is not safe (above), not CP932 text,
// or not the form CP932 gives back for the file (a character with two codes,
// such as "≒" 0x8790 beside 0x81E0, would be listed under its other code).
std::optional<std::filesystem::path> FileInFolder(const std::filesystem::path& folder,
                                                  std::string_view cp932Name);

// A path's last component as CP932 text (the name a file is known by on a
// device); nullopt when CP932 cannot hold it.
std::optional<std::string> Cp932FileName(const std::filesystem::path& path);

// Whether two CP932 file names name the same file in one folder: exactly the
// same bytes, or with Windows rules (its file systems ignore case) the same
// but for the case of ASCII letters.
bool SameCp932FileName(std::string_view a, std::string_view b,
                       bool windowsRules = kWindowsPathRules);

} // namespace kit
