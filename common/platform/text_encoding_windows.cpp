#include "common/platform/text_encoding.h"

#include <climits>
#include <utility>
#include <windows.h>

namespace kit {
namespace {

constexpr UINT kCodePage932 = 932;

// Windows' table for code page 932 also maps the single bytes 0x80, 0xA0 and
// 0xFD..0xFF (to U+0080 and U+F8F0..U+F8F3). No CP932 text holds them and
// iconv refuses them, so they are refused here too, both ways.
bool IsUnusedSingleByte(unsigned char byte) {
    return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

bool IsUnusedSingleByteTarget(wchar_t unit) {
    return unit == 0x0080 || (unit >= 0xF8F0 && unit <= 0xF8F3);
}

// Nine CP932 codes have a second, JIS X 0208 reading in Unicode, which text
// from a Mac or a Linux input method carries ("〜" U+301C for the "～" of
// 0x8160). iconv writes them as those codes; Windows would refuse them, so
// they become the code page's own reading first.
wchar_t Cp932Reading(wchar_t unit) {
    switch (unit) {
    case 0x00A2: // ¢
        return 0xFFE0;
    case 0x00A3: // £
        return 0xFFE1;
    case 0x00A5: // ¥, the JIS Roman reading of 0x5C
        return 0x005C;
    case 0x00AC: // ¬
        return 0xFFE2;
    case 0x2014: // EM DASH
        return 0x2015;
    case 0x2016: // DOUBLE VERTICAL LINE
        return 0x2225;
    case 0x203E: // OVERLINE, the JIS Roman reading of 0x7E
        return 0x007E;
    case 0x2212: // MINUS SIGN
        return 0xFF0D;
    case 0x301C: // WAVE DASH
        return 0xFF5E;
    default:
        return unit;
    }
}

bool HoldsUnusedSingleByte(std::string_view cp932) {
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
            ++i; // a lead byte: the code-page function checks its trail byte
        } else if (IsUnusedSingleByte(byte)) {
            return true;
        }
    }
    return false;
}

std::optional<std::wstring> Decode(std::string_view bytes, TextEncoding from) {
    if (from == TextEncoding::Utf16Le) {
        if (bytes.size() % 2 != 0) {
            return std::nullopt;
        }
        std::wstring units(bytes.size() / 2, L'\0');
        for (std::size_t i = 0; i < units.size(); ++i) {
            units[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                            (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        }
        return units;
    }
    if (bytes.empty()) {
        return std::wstring();
    }
    if (bytes.size() > INT_MAX || (from == TextEncoding::Cp932 && HoldsUnusedSingleByte(bytes))) {
        return std::nullopt;
    }
    const UINT codePage = from == TextEncoding::Cp932 ? kCodePage932 : CP_UTF8;
    const int size = static_cast<int>(bytes.size());
    const int length =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::wstring units(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, units.data(),
                            length) != length) {
        return std::nullopt;
    }
    return units;
}

std::optional<std::string> Encode(std::wstring units, TextEncoding to) {
    if (to == TextEncoding::Utf16Le) {
        std::string bytes;
        bytes.reserve(units.size() * 2);
        for (const wchar_t unit : units) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
        }
        return bytes;
    }
    if (units.empty()) {
        return std::string();
    }
    if (units.size() > INT_MAX) {
        return std::nullopt;
    }
    const bool cp932 = to == TextEncoding::Cp932;
    if (cp932) {
        for (wchar_t& unit : units) {
            if (IsUnusedSingleByteTarget(unit)) {
                return std::nullopt;
            }
            unit = Cp932Reading(unit);
        }
    }
    // CP_UTF8 refuses a lone surrogate with WC_ERR_INVALID_CHARS; code page 932
    // reports any character it lacks through the default-character flag, and
    // WC_NO_BEST_FIT_CHARS keeps it from taking a look-alike (0x5C for U+00A5).
    const UINT codePage = cp932 ? kCodePage932 : CP_UTF8;
    const DWORD flags = cp932 ? WC_NO_BEST_FIT_CHARS : WC_ERR_INVALID_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultFlag = cp932 ? &usedDefault : nullptr;
    const int size = static_cast<int>(units.size());
    const int length = WideCharToMultiByte(codePage, flags, units.data(), size, nullptr, 0, nullptr,
                                           usedDefaultFlag);
    if (length <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (WideCharToMultiByte(codePage, flags, units.data(), size, bytes.data(), length, nullptr,
                            usedDefaultFlag) != length ||
        usedDefault) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<std::string> ConvertText(std::string_view bytes, TextEncoding from, TextEncoding to) {
    const auto units = Decode(bytes, from);
    if (!units) {
        return std::nullopt;
    }
    return Encode(std::move(*units), to);
}

} // namespace kit
