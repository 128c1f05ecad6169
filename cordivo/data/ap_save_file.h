#pragma once

// The access point's settings save file that Skyvane writes ("AP20" + the
// access point's MAC address + ".txt"), read by the wireless settings dialog to
// take the access point's SSID and WEP key into a handset profile.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// What the import takes from the file, as the wireless profile stores it.
struct ApSaveFileSettings {
    std::string ssid;
    std::string encryptionType = "0"; // "0" none, "1" 64-bit WEP, "2" 128-bit WEP
    std::string key;                  // as the access point listed it
    bool operator==(const ApSaveFileSettings&) const = default;
};

// The access point's MAC address (12 hexadecimal digits, as written) when
// `fileName` (without folder) is a save file's name: exactly "AP20", 12
// hexadecimal digits of either case and ".txt" of either case; nullopt
// otherwise.
std::optional<std::string> ApSaveFileMacAddress(std::string_view fileName);

// The settings in the file's text: the first 6 lines and every line of 60 or
// more characters are skipped; only the lines from "config wlan 1" up to
// "config wlan 0" count. The values stand as the last line set them.
ApSaveFileSettings ParseApSaveFile(std::string_view fileText);

// ParseApSaveFile on a file; nullopt when it cannot be read.
std::optional<ApSaveFileSettings> ReadApSaveFile(const std::filesystem::path& path);

} // namespace kit
