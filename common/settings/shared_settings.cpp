/*
 * Loads, checks and saves the kit's shared settings file. LocateSettingsFile or
 * LocateSettingsFileIn must run first, because every read and write goes through settings.file.
 * LoadSharedSettings reads into a copy and checks it either by Skyvane's rules or by the launcher
 * rules that every other program uses. It adopts the copy only when all checks pass.
 * SaveSharedSettings writes seven keys through a replaceable writer, and ScramblePassword runs on
 * both paths, so the password is plain in memory and scrambled on disk.
 */
#include "common/settings/shared_settings.h"

#include "common/platform/path_text.h"
#include "common/platform/program_directory.h"

#include <algorithm>
#include <array>

namespace kit {
namespace {

bool InPortRange(int port) {
    return port >= 1 && port <= 65535;
}

bool AllBytesIn(std::string_view text, unsigned char low, unsigned char high) {
    return std::all_of(text.begin(), text.end(), [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= low && byte <= high;
    });
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Value of a run of decimal digits, capped so a long run cannot overflow.
int DecimalValueCapped(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        // A value at the 1000 cap gives at most 10009 on the next step, so no step overflows, and
        // any run worth 256 or more still compares as too large. For example, "99999" steps
        // through 9, 99, 999 and then 1000.
        value = std::min(value * 10 + (c - '0'), 1000);
    }
    return value;
}

bool LauncherTextValid(std::string_view text) {
    // Launcher texts allow printable ASCII including space, up to 128 bytes, so a control
    // character or any byte of a CP932 double-byte character fails.
    return text.size() <= 128 && AllBytesIn(text, 0x20, 0x7E);
}

// Skyvane's texts are stricter: at most 32 bytes and no space, since the range starts at 0x21.
bool SkyvaneTextValid(std::string_view text) {
    return text.size() <= 32 && AllBytesIn(text, 0x21, 0x7E);
}

void LoadFtpTexts(const std::filesystem::path& file, SharedSettings& candidate) {
    candidate.serverAddress = ReadProfileString(file, "FTP", "SRVNAME", "");
    candidate.userName = ReadProfileString(file, "FTP", "USRNAME", "");
    // The file holds the scrambled form, and applying the same substitution again gives back the
    // plain text.
    candidate.password = ScramblePassword(ReadProfileString(file, "FTP", "PWD", ""));
    candidate.imagePath = ReadProfileString(file, "FTP", "IMGPATH", "");
}

bool LoadLauncherRules(SharedSettings& candidate) {
    const auto& file = candidate.file;
    candidate.port = ReadProfileInt(file, "SOCK", "PORTNO", kDefaultPort);
    candidate.port2 = ReadProfileInt(file, "SOCK", "PORT2NO", kDefaultPort2);
    LoadFtpTexts(file, candidate);
    // The serial port has the same key name, PORTNO, as the socket port; only the section tells
    // them apart.
    candidate.comPort = ReadProfileInt(file, "USB", "PORTNO", kDefaultComPort);
    // The candidate passes only if every field passes: both ports 1..65535, a valid address,
    // printable texts, a password no longer than kMaxPasswordBytes and a COM port 1..9. For
    // example, PORTNO=70000 rejects the whole load.
    return InPortRange(candidate.port) && InPortRange(candidate.port2) &&
           IsValidServerAddress(candidate.serverAddress) &&
           LauncherTextValid(candidate.userName) && LauncherTextValid(candidate.password) &&
           candidate.password.size() <= kMaxPasswordBytes &&
           LauncherTextValid(candidate.imagePath) && candidate.comPort >= 1 &&
           candidate.comPort <= 9;
}

// Only the keys Skyvane uses are read, so port2 and comPort keep whatever the candidate already
// held.
bool LoadSkyvaneRules(SharedSettings& candidate) {
    const auto& file = candidate.file;
    candidate.port = ReadProfileInt(file, "SOCK", "PORTNO", kDefaultPort);
    LoadFtpTexts(file, candidate);
    candidate.viewChange = ReadProfileInt(file, "AUTOMATIC", "VIEWCHANGE", 1);
    return InPortRange(candidate.port) && IsValidSkyvaneServerAddress(candidate.serverAddress) &&
           SkyvaneTextValid(candidate.userName) && SkyvaneTextValid(candidate.password) &&
           SkyvaneTextValid(candidate.imagePath) &&
           (candidate.viewChange == 0 || candidate.viewChange == 1);
}

} // namespace

// Trelliq starts with every number zero, while Skyvane and Cordivo hold their default ports until
// a load succeeds.
SharedSettings InitialSharedSettings(SettingsProgram program) {
    SharedSettings settings;
    switch (program) {
    case SettingsProgram::Trelliq:
        break;
    case SettingsProgram::Skyvane:
        settings.port = kDefaultPort;
        settings.viewChange = 1;
        break;
    case SettingsProgram::Cordivo:
        settings.port = kDefaultPort;
        settings.port2 = kDefaultPort2;
        break;
    }
    return settings;
}

void LocateSettingsFile(SharedSettings& settings) {
    LocateSettingsFileIn(settings, ProgramDirectory());
}

void LocateSettingsFileIn(SharedSettings& settings, const std::filesystem::path& programDirectory) {
    settings.programDirectory = programDirectory;
    settings.file = programDirectory / kSettingsFileName;
}

bool LoadSharedSettings(SettingsProgram program, SharedSettings& settings) {
    // DEBUG_FLG goes into settings itself, before the copy, so it is kept even when the other
    // checks fail.
    if (program == SettingsProgram::Cordivo) {
        settings.debugFlag = ReadProfileInt(settings.file, "DEBUG", "DEBUG_FLG", 0);
    }
    // The copy carries file and programDirectory into the rule functions. On failure, settings
    // keeps its earlier values.
    SharedSettings candidate = settings;
    // Every program but Skyvane, Trelliq included, is checked by the launcher rules.
    const bool valid = program == SettingsProgram::Skyvane ? LoadSkyvaneRules(candidate)
                                                           : LoadLauncherRules(candidate);
    if (valid) {
        settings = std::move(candidate);
    }
    return valid;
}

bool SaveSharedSettings(const SharedSettings& settings, const ProfileWriter& write) {
    const auto& file = settings.file;
    // The password row is scrambled here, so a later load, which scrambles again, reads back the
    // same plain text.
    const std::array<std::array<std::string, 3>, 7> keys = {{
        {"SOCK", "PORTNO", std::to_string(settings.port)},
        {"SOCK", "PORT2NO", std::to_string(settings.port2)},
        {"FTP", "SRVNAME", settings.serverAddress},
        {"FTP", "USRNAME", settings.userName},
        {"FTP", "PWD", ScramblePassword(settings.password)},
        {"FTP", "IMGPATH", settings.imagePath},
        {"USB", "PORTNO", std::to_string(settings.comPort)},
    }};
    // std::all_of stops at the first write that returns false, so the keys after it are skipped
    // and the result is false.
    return std::all_of(keys.begin(), keys.end(),
                       [&](const auto& key) { return write(file, key[0], key[1], key[2]); });
}

std::string ScramblePassword(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        // The two ranges are each 0x2E (46) bytes wide, so a byte in one maps into the other and
        // back. For example, 'A' (0x41) becomes 0x6F and 0x6F returns to 0x41. Bytes outside
        // 0x23..0x7E pass unchanged.
        if (byte >= 0x23 && byte <= 0x50) {
            c = static_cast<char>(byte + 0x2E);
        } else if (byte >= 0x51 && byte <= 0x7E) {
            c = static_cast<char>(byte - 0x2E);
        }
    }
    return out;
}

bool IsValidServerAddress(std::string_view address) {
    // An empty address means no server and is accepted.
    if (address.empty()) {
        return true;
    }
    if (address.size() < 7 || address.size() > 15 || address.find("..") != std::string_view::npos ||
        address.front() == '.' || address.back() == '.' ||
        !std::all_of(address.begin(), address.end(), [](char c) { return IsDigit(c) || c == '.'; }) ||
        std::count(address.begin(), address.end(), '.') != 3) {
        return false;
    }
    std::size_t start = 0;
    for (int field = 0; field < 4; ++field) {
        const auto dot = address.find('.', start);
        // For the last field, find returns npos and substr takes the rest of the text. start then
        // becomes npos + 1, but the loop has already ended.
        const auto digits = address.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (DecimalValueCapped(digits) >= 256) {
            return false;
        }
        start = dot + 1;
    }
    return true;
}

bool IsValidSkyvaneServerAddress(std::string_view address) {
    // Here "..." stands for no server, while an empty address fails on the dot count below.
    if (address == "...") {
        return true;
    }
    if (std::count(address.begin(), address.end(), '.') != 3) {
        return false;
    }
    std::size_t start = 0;
    for (int field = 0; field < 4; ++field) {
        const auto dot = address.find('.', start);
        const auto digits = address.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // Length is not checked in this rule, so each field is checked here for being empty and
        // for non-digits. "1..2.3" fails on its empty second field, while "0001.2.3.4" passes.
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit) ||
            DecimalValueCapped(digits) > 255) {
            return false;
        }
        start = dot + 1;
    }
    return true;
}

} // namespace kit
