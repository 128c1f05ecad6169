#pragma once

// Private-profile (INI) files with the semantics of the Windows profile
// functions the kit was built on:
//  - section and key names match case-insensitively; the first matching
//    section is the one used, and within it the first matching key;
//  - whitespace around section names, keys and values is trimmed on read, and
//    a value enclosed in a matching pair of double or single quotes loses them
//    (string and integer reads);
//  - a missing file, section or key gives the caller's default;
//  - a write creates the file, the section or the key as needed, replaces only
//    the line of the key it writes and leaves every other line byte for byte,
//    using the file's own line ending (CRLF for a new file);
//  - bytes are passed through untouched, so CP932 text survives.
// Writing replaces the file atomically.

#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

// GetPrivateProfileString: the value, or `defaultValue` when the file, section
// or key is missing.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue);

// GetPrivateProfileInt: a missing key or empty value gives `defaultValue`;
// otherwise leading blanks, an optional sign, an optional 0x/0o/0b prefix and
// the digits up to the first other character (none: 0), wrapping at 32 bits.
int ReadProfileInt(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, int defaultValue);

// WritePrivateProfileString; false when the file could not be written.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

} // namespace kit
