/*
 * Converts text between CP932, UTF-8 and UTF-16 through ConvertText and answers byte-level
 * questions about CP932 text. The scanning helpers all use IsLeadByte and IsTrailByte to decide
 * whether two bytes form one character.
 */
#include "common/text/cp932.h"

#include "common/platform/text_encoding.h"

#include <cstdlib>

namespace kit {

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    return ConvertText(cp932, TextEncoding::Cp932, TextEncoding::Utf8);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    return ConvertText(utf8, TextEncoding::Utf8, TextEncoding::Cp932);
}

std::optional<std::u16string> Cp932ToUtf16(std::string_view cp932) {
    auto bytes = ConvertText(cp932, TextEncoding::Cp932, TextEncoding::Utf16Le);
    if (!bytes) {
        return std::nullopt;
    }
    // ConvertText returns UTF-16LE as bytes, and each pair is joined low byte first into one code
    // unit.
    std::u16string out(bytes->size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char16_t>(static_cast<unsigned char>((*bytes)[2 * i]) |
                                       (static_cast<unsigned char>((*bytes)[2 * i + 1]) << 8));
    }
    return out;
}

std::optional<std::string> Utf16ToCp932(std::u16string_view utf16) {
    std::string bytes;
    bytes.reserve(utf16.size() * 2);
    // Each unit is split low byte first, producing the UTF-16LE byte order that ConvertText is
    // asked to read.
    for (const char16_t unit : utf16) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return ConvertText(bytes, TextEncoding::Utf16Le, TextEncoding::Cp932);
}

std::string Sjis(std::string_view utf8Literal) {
    auto converted = Utf8ToCp932(utf8Literal);
    if (!converted) {
        std::abort();
    }
    return *converted;
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    std::string out;
    std::size_t i = 0;
    while (i < cp932.size()) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        // A lead byte takes two bytes only when a valid trail byte follows; otherwise it is
        // converted alone.
        const std::size_t width = (IsLeadByte(byte) && i + 1 < cp932.size() &&
                                   IsTrailByte(static_cast<unsigned char>(cp932[i + 1])))
                                      ? 2
                                      : 1;
        // Each character is converted on its own, so a rejected character becomes a single U+FFFD
        // (EF BF BD in UTF-8) and the rest of the text still converts.
        if (auto piece = Cp932ToUtf8(cp932.substr(i, width))) {
            out += *piece;
        } else {
            out += "\xEF\xBF\xBD";
        }
        i += width;
    }
    return out;
}

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool IsHalfWidthKatakana(unsigned char byte) {
    return byte >= 0xA1 && byte <= 0xDF;
}

std::size_t CharacterCount(std::string_view cp932) {
    std::size_t count = 0;
    // count grows in the loop's increment step, once per character. For example, "A" followed by
    // 0x82 0xA0 counts 2. A lead byte followed by a non-trail byte counts as one character, and
    // that next byte as another.
    for (std::size_t i = 0; i < cp932.size(); ++count) {
        const bool pair = IsLeadByte(static_cast<unsigned char>(cp932[i])) &&
                          i + 1 < cp932.size() &&
                          IsTrailByte(static_cast<unsigned char>(cp932[i + 1]));
        i += pair ? 2 : 1;
    }
    return count;
}

namespace {
template <typename Map> std::string MapAscii(std::string_view cp932, Map map) {
    std::string out(cp932);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        // A lead byte in the last position has no partner and goes through map, which leaves it
        // unchanged because it is not a letter.
        if (IsLeadByte(byte) && i + 1 < out.size()) {
            ++i; // skip the trail byte: it may look like an ASCII letter
            continue;
        }
        out[i] = static_cast<char>(map(byte));
    }
    return out;
}
} // namespace

std::string AsciiUpper(std::string_view cp932) {
    // Upper and lower case ASCII letters are 32 apart: 'a' is 0x61 and 'A' is 0x41.
    return MapAscii(cp932, [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; });
}

std::string AsciiLower(std::string_view cp932) {
    return MapAscii(cp932, [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; });
}

} // namespace kit
