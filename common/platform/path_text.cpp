#include "common/platform/path_text.h"

#include "common/text/cp932.h"

namespace kit {

#if defined(_WIN32)

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

#else

// POSIX file names are bytes; the kit's are UTF-8 and pass through unchanged.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    return path.string();
}

#endif

namespace {

// The devices Windows opens in place of a file of that name, with or without
// an extension.
bool IsWindowsDeviceName(std::string_view cp932Name) {
    std::string stem = AsciiUpper(cp932Name.substr(0, cp932Name.find('.')));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back(); // "NUL .mid" is the device as well
    }
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") {
        return true;
    }
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

bool IsWindowsReservedCharacter(unsigned char byte) {
    return byte == '<' || byte == '>' || byte == '"' || byte == '|' || byte == '?' || byte == '*';
}

} // namespace

bool IsSafeFileName(std::string_view cp932Name, bool windowsRules) {
    if (cp932Name.empty() || cp932Name == "." || cp932Name == "..") {
        return false;
    }
    for (std::size_t i = 0; i < cp932Name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932Name[i]);
        if (IsLeadByte(byte) && i + 1 < cp932Name.size() &&
            IsTrailByte(static_cast<unsigned char>(cp932Name[i + 1]))) {
            ++i;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F || byte == '/' || byte == '\\' || byte == ':') {
            return false;
        }
        if (windowsRules && IsWindowsReservedCharacter(byte)) {
            return false;
        }
    }
    // A name ending in a double-byte character whose second byte is "." or
    // " " cannot happen: no second byte is either.
    return !windowsRules ||
           (cp932Name.back() != '.' && cp932Name.back() != ' ' && !IsWindowsDeviceName(cp932Name));
}

std::optional<std::filesystem::path> FileInFolder(const std::filesystem::path& folder,
                                                  std::string_view cp932Name) {
    if (!IsSafeFileName(cp932Name)) {
        return std::nullopt;
    }
    const auto utf16 = Cp932ToUtf16(cp932Name);
    if (!utf16 || Utf16ToCp932(*utf16) != cp932Name) {
        return std::nullopt;
    }
    return folder / std::filesystem::path(*utf16);
}

std::optional<std::string> Cp932FileName(const std::filesystem::path& path) {
    try {
        return Utf16ToCp932(path.filename().u16string());
    } catch (const std::filesystem::filesystem_error&) {
        return std::nullopt; // a POSIX name that is no UTF-8
    }
}

bool SameCp932FileName(std::string_view a, std::string_view b, bool windowsRules) {
    return windowsRules ? AsciiLower(a) == AsciiLower(b) : a == b;
}

} // namespace kit
