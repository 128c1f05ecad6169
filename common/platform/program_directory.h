#pragma once

// The kit's program directory: the folder of the running executable, where the
// settings file, the other programs, save files and work folders live.

#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

// Cuts an executable's full path after its last separator and keeps that
// separator: "C:\tools\Skyvane.exe" gives "C:\tools\", "/opt/kit/Skyvane" gives
// "/opt/kit/". With Windows rules "\" and ":" are separators (and "/" too); a
// cut after ":" appends "\", so a bare drive "C:Skyvane.exe" becomes "C:\".
// Without them only "/" is. A path with no separator gives "".
std::string CutProgramDirectory(std::string_view executablePath, bool windowsRules);

// Whether the platform the kit runs on uses the Windows rules above.
#if defined(_WIN32)
inline constexpr bool kWindowsPathRules = true;
#else
inline constexpr bool kWindowsPathRules = false;
#endif

// The running executable's directory with its trailing separator, cut with
// the rules of the platform the kit runs on; empty when the system does not
// tell. Any name the system allows, whatever CP932 can hold.
std::filesystem::path ProgramDirectory();

// The executable name of a kit program on this platform: "Skyvane" on POSIX,
// "Skyvane.exe" on Windows.
std::filesystem::path ProgramFileName(std::string_view baseName);

} // namespace kit
