/*
 * Recognises a Skyvane access-point save file by its name and takes the SSID, WEP key and
 * encryption type from its text. ParseApSaveFile walks the lines through ForEachLine, keeping a
 * line counter and an in-block flag between calls. It matches each line against fixed labels and
 * takes values from fixed offsets measured from the line's start. A parse never fails, so text
 * without the block yields the defaults.
 */
#include "cordivo/data/ap_save_file.h"

#include "common/platform/atomic_file.h"
#include "cordivo/data/text_lines.h"

#include <algorithm>

namespace kit {
namespace {

constexpr std::size_t kSkippedLines = 6;
constexpr std::size_t kMaxLineCharacters = 59;

// Values are taken from fixed offsets of the line; a line holding one of these
// texts is always long enough for its offset.
constexpr std::string_view kKey64 = "Shared Key  1, size  40, ";
constexpr std::string_view kKey128 = "Shared Key  1, size 104, ";
// Both key labels are 25 characters long, so the key is what follows a label that starts the line.
constexpr std::size_t kKeyOffset = 25;
constexpr std::string_view kSsid = "SSID: ";
constexpr std::size_t kSsidOffset = 6;

bool Contains(std::string_view line, std::string_view part) {
    return line.find(part) != std::string_view::npos;
}

// The character at `offset` from the start of the line is `c`.
bool CharacterAt(std::string_view line, std::size_t offset, char c) {
    return offset < line.size() && line[offset] == c;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        return lower(x) == lower(y);
    });
}

} // namespace

std::optional<std::string> ApSaveFileMacAddress(std::string_view fileName) {
    constexpr std::string_view prefix = "AP20";
    constexpr std::size_t macLength = 12;
    // "AP20" plus 12 digits plus 4 for the extension makes exactly 20 characters; for example,
    // "AP200A1B2C3D4E5F.TXT" gives "0A1B2C3D4E5F".
    if (fileName.size() != prefix.size() + macLength + 4 || !fileName.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view mac = fileName.substr(prefix.size(), macLength);
    if (!std::all_of(mac.begin(), mac.end(), IsHexDigit) ||
        !EqualsIgnoringAsciiCase(fileName.substr(prefix.size() + macLength), ".txt")) {
        return std::nullopt;
    }
    return std::string(mac);
}

ApSaveFileSettings ParseApSaveFile(std::string_view fileText) {
    ApSaveFileSettings settings;
    std::size_t lineNumber = 0;
    bool inBlock = false;
    ForEachLine(fileText, [&](std::string_view line) {
        // The counter advances before the length test, so long lines count towards the six
        // skipped.
        if (++lineNumber <= kSkippedLines || line.size() > kMaxLineCharacters) {
            return;
        }
        if (Contains(line, "config wlan 1")) {
            inBlock = true;
        } else if (Contains(line, "config wlan 0")) {
            inBlock = false;
        }
        if (!inBlock) {
            return;
        }
        if (Contains(line, kKey64)) {
            settings.key = std::string(line.substr(kKeyOffset));
            settings.encryptionType = "1";
        }
        if (Contains(line, kKey128)) {
            settings.key = std::string(line.substr(kKeyOffset));
            settings.encryptionType = "2";
        }
        // Offset 12 lies just past "Encryption: " when it starts the line; later lines win, so
        // this resets a type an earlier key line set.
        if (Contains(line, "Encryption: ") && CharacterAt(line, 12, 'D')) {
            settings.encryptionType = "0"; // "Encryption: Disabled"; the key stays
        }
        if (Contains(line, kSsid)) {
            settings.ssid = std::string(line.substr(kSsidOffset));
        }
        // Offset 15 lies just past "SSID Suppress: "; that label lacks "SSID: ", so such a line
        // never sets an SSID itself.
        if (Contains(line, "SSID Suppress: ") && CharacterAt(line, 15, 'D')) {
            settings.ssid.clear(); // "SSID Suppress: Disabled"
        }
    });
    return settings;
}

std::optional<ApSaveFileSettings> ReadApSaveFile(const std::filesystem::path& path) {
    const auto text = kit::ReadWholeFile(path);
    if (!text) {
        return std::nullopt;
    }
    return ParseApSaveFile(*text);
}

} // namespace kit
