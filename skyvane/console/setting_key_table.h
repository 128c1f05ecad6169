#pragma once

// The restore's conversion of save-file listing lines into console commands:
// the device-kind filter chosen from the file name, the ordered key table and
// its conversion rules, and the whole script a save file becomes.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

// Which rows of the table apply. An access-point file on an access point (1)
// or a station file on a station (2) gets its family's rows; a file of the
// other family (3: AP file on a station, 4: ST file on an access point) gets
// only the rows every device understands.
enum class DeviceFilter : int { AccessPoint = 1, Station = 2, ApFileOnStation = 3, StFileOnAp = 4 };

// From the file name's first two letters (any case) and the device kind;
// std::nullopt when the name begins with neither "AP" nor "ST".
std::optional<DeviceFilter> FilterForFile(std::string_view fileName, int deviceKind);

enum class ConversionRule {
    A,     // prefix + rest of the line, even when empty
    B,     // "disable" when the line says "Disabled", else "enable"
    C,     // prefix + rest; an empty rest is not converted
    Key,   // Shared Key  n, size b, K  ->  set key  n b K
    Auth,  // open-system / WPA-PSK / WPA / sha
    MHz,   // the text up to "MHz"
    Spec,  // spec n: a - b - c  ->  set spec a b c
    Excl,  // empty rest -> "del exclusiveStr"
    Edcf,  // EDCF Port n: MIN=x MAX=y  ->  set edcf_port n x y
    Acl,   // acl n: address - rest  ->  set acl allow  address rest
    Avup,  // http / ftp / none
    Main,  // r4400 / mvt / olun
    Never, // a reserved key: lines containing it are skipped
};

struct SettingKeyRow {
    std::string key;    // CP932; found anywhere in the line, case-sensitive
    std::string prefix; // the command starts with it
    int filter;         // 0 every device, else only this DeviceFilter value
    ConversionRule rule;
};

// The table in its fixed order: the first row whose key occurs and whose
// filter applies converts a line.
const std::vector<SettingKeyRow>& SettingKeyTable();

struct LineConversion {
    enum class Kind { Skip, Command, TooLong } kind = Kind::Skip;
    std::string command;
    bool sharedKey = false; // a key command: "set key 1 default" follows it
};

// One line of a save file (without its line end). A command that would not
// go out as one console line (longer than the line buffer, or with a CR in
// it) comes back as TooLong, never as a Command.
LineConversion ConvertSettingLine(std::string_view line, DeviceFilter filter);

inline constexpr std::string_view kKeyDefaultCommand = "set key 1 default";

// A save file read for a restore: the login password recorded in its header
// and the commands of every line after it, in order.
struct RestoreScript {
    enum class Status { Ok, NoPassword, TooLong } status = Status::Ok;
    std::string password;
    std::vector<std::string> commands;
};

RestoreScript BuildRestoreScript(std::string_view fileBytes, DeviceFilter filter);

// The lines of a text file: split at LF, a CR before it dropped, each line cut
// at a NUL byte (as a C line buffer would hold it).
std::vector<std::string_view> TextLines(std::string_view bytes);

} // namespace skyvane
