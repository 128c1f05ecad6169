#pragma once

// The shared settings file "Skyvane.ini": LAN ports, FTP server, the serial
// port of Cordivo's USB link and two hand-edited flags. Trelliq is its only
// writer; Skyvane and Cordivo read it once at start-up. Each program checks the
// values by its own rules and adopts them all or none.

#include "common/platform/private_profile.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kit {

enum class SettingsProgram { Trelliq, Skyvane, Cordivo };

inline constexpr std::string_view kSettingsFileName = "Skyvane.ini";
inline constexpr int kDefaultPort = 60060;
inline constexpr int kDefaultPort2 = 60061;
inline constexpr int kDefaultComPort = 1;
// The longest password any program keeps. The launcher's dialog allows no
// more, and a stored password above it makes the whole file invalid instead
// of being cut silently into a different password.
inline constexpr std::size_t kMaxPasswordBytes = 32;

struct SharedSettings {
    int port = 0;                // [SOCK] PORTNO
    int port2 = 0;               // [SOCK] PORT2NO
    std::string serverAddress;   // [FTP] SRVNAME, dotted IPv4 or empty ("..." in Skyvane)
    std::string userName;        // [FTP] USRNAME
    std::string password;        // [FTP] PWD, plain in memory, scrambled in the file
    std::string imagePath;       // [FTP] IMGPATH
    int comPort = 0;             // [USB] PORTNO, COM1..COM9
    int viewChange = 0;          // [AUTOMATIC] VIEWCHANGE, Skyvane only
    int debugFlag = 0;           // [DEBUG] DEBUG_FLG, Cordivo only
    std::filesystem::path programDirectory; // where the kit's programs and files live
    std::filesystem::path file;             // the settings file in the program directory

    bool operator==(const SharedSettings&) const = default;
};

// The values a program holds before its first successful load.
SharedSettings InitialSharedSettings(SettingsProgram program);

// Fills `programDirectory` and `file` from the running executable's folder.
void LocateSettingsFile(SharedSettings& settings);
// The same for a given program directory.
void LocateSettingsFileIn(SharedSettings& settings, const std::filesystem::path& programDirectory);

// Reads the program's keys into a candidate, checks it by the program's rules
// and, only when every check passes, adopts the whole candidate. Cordivo adopts
// DEBUG_FLG regardless of the checks.
bool LoadSharedSettings(SettingsProgram program, SharedSettings& settings);

using ProfileWriter = std::function<bool(const std::filesystem::path& file,
                                         std::string_view section, std::string_view key,
                                         std::string_view value)>;

// Trelliq's save: the seven keys in a fixed order, stopping at the first write
// that fails (keys written before it stay written). VIEWCHANGE and DEBUG_FLG
// are never written.
bool SaveSharedSettings(const SharedSettings& settings,
                        const ProfileWriter& write = WriteProfileString);

// The password substitution; its own inverse, used for reading and writing.
std::string ScramblePassword(std::string_view text);

// Server address rule of Trelliq and Cordivo: empty, or 7..15 characters of
// digits and exactly three dots, no "..", no dot at either end, each number
// below 256.
bool IsValidServerAddress(std::string_view address);
// Skyvane's rule: exactly "..." (no server), or four non-empty decimal fields
// 0..255 separated by three dots. Empty fails.
bool IsValidSkyvaneServerAddress(std::string_view address);

} // namespace kit
