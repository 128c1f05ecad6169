#include "common/text/cp932.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(Cp932, RoundTripsJapaneseAndHalfWidthKatakana) {
    const std::string utf8 = "設定ﾃｽﾄ abc ～①";
    const auto bytes = Utf8ToCp932(utf8);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "\x90\xDD\x92\xE8\xC3\xBD\xC4 abc \x81\x60\x87\x40");
    EXPECT_EQ(Cp932ToUtf8(*bytes), utf8);
    EXPECT_EQ(Utf16ToCp932(*Cp932ToUtf16(*bytes)), *bytes);
}

TEST(Cp932, RejectsWhatItCannotHold) {
    EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80")); // an emoji
    EXPECT_FALSE(Cp932ToUtf8("\x81"));             // a lone lead byte
    EXPECT_EQ(Cp932ToUtf8Lossy("a\x81"), "a\xEF\xBF\xBD");
}

// The codes where converters tend to differ, read and written the same on
// every platform whichever converter is underneath (iconv; Windows' code page
// 932).
TEST(Cp932, ConverterEdges) {
    struct Case {
        const char* what;
        std::string cp932; // as read and as written
        std::string utf8;
    };
    for (const Case& c : {
             Case{"ASCII backslash and tilde", "\\~", "\\~"},
             Case{"fullwidth look-alikes", "\x81\x5F\x81\x60\x81\x7C\x81\x5C", "＼～－―"},
             Case{"trail byte 0x5C", "\x95\x5C", "表"},
             Case{"half-width katakana ends", "\xA1\xDF", "｡ﾟ"},
             Case{"NEC row 13", "\x87\x40\x87\x5F", "①㍉"},
             Case{"IBM extension", "\xFA\x40\xFC\x4B", "ⅰ黑"},
             Case{"user-defined area", "\xF0\x40\xF9\xFC", "\xEE\x80\x80\xEE\x9D\x97"},
             Case{"control bytes", std::string("\0\x1F\x7F", 3), std::string("\0\x1F\x7F", 3)},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932);
    }

    // A character with more than one code is written with the one code
    // Windows writes; a character of the JIS reading of a code is written
    // with that code.
    struct Written {
        const char* what;
        std::string read;
        const char* utf8;
        std::string written;
    };
    for (const Written& c : {
             Written{"NEC row 13 duplicate of row 2", "\x87\x90", "≒", "\x81\xE0"},
             Written{"NEC-selected IBM extension", "\xEE\xEF", "ⅰ", "\xFA\x40"},
             Written{"IBM extension duplicate of row 2", "\xFA\x54", "￢", "\x81\xCA"},
             Written{"NEC-selected kanji", "\xED\x40", "纊", "\xFA\x5C"},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cp932ToUtf8(c.read), c.utf8);
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.written);
    }
    for (const Written& c : {
             Written{"yen sign", "", "¥", "\x5C"},
             Written{"overline", "", "‾", "\x7E"},
             Written{"wave dash", "", "〜", "\x81\x60"},
             Written{"minus sign", "", "−", "\x81\x7C"},
             Written{"em dash", "", "—", "\x81\x5C"},
             Written{"double vertical line", "", "‖", "\x81\x61"},
             Written{"cent, pound, not", "", "¢£¬", "\x81\x91\x81\x92\x81\xCA"},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.written);
    }

    for (const char* bytes : {"\x80", "\xA0", "\xFD", "\xFE", "\xFF", "a\x81", "\x81\x20",
                              "\x81\xFD", "\x85\x40", "\xEB\x40", "\xFC\x4C"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
        EXPECT_FALSE(Cp932ToUtf8(bytes));
    }
    for (const char* utf8 : {"€", "¦", "\xC2\x80", "\xEF\xA3\xB0", "\xEF\xBF\xBD", "\xC0\xAF",
                             "\xED\xA0\x80", "\xFF"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(utf8)));
        EXPECT_FALSE(Utf8ToCp932(utf8));
    }
    EXPECT_FALSE(Utf16ToCp932(u"a\xD800")); // a lone surrogate
    EXPECT_EQ(Cp932ToUtf8(""), "");
}

// Every code read and every character of the Basic Multilingual Plane
// written, as one listing of lines "8140 3000" (read) and ">3000 8140"
// (written; none for a character CP932 cannot hold).
std::string WholeTable() {
    std::string listing;
    char hex[8];
    const auto appendHex = [&](unsigned value, int digits) {
        std::snprintf(hex, sizeof hex, "%0*X", digits, value);
        listing += hex;
    };
    const auto read = [&](const std::string& code) {
        const auto text = Cp932ToUtf16(code);
        if (!text) {
            return;
        }
        for (const char byte : code) {
            appendHex(static_cast<unsigned char>(byte), 2);
        }
        for (const char16_t unit : *text) {
            listing += ' ';
            appendHex(unit, 4);
        }
        listing += '\n';
    };
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        read(std::string(1, static_cast<char>(byte)));
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead))) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            read(std::string{static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        if (unit >= 0xD800 && unit < 0xE000) {
            continue; // surrogates
        }
        const auto code = Utf16ToCp932(std::u16string(1, static_cast<char16_t>(unit)));
        if (!code) {
            continue;
        }
        listing += '>';
        appendHex(unit, 4);
        listing += ' ';
        for (const char byte : *code) {
            appendHex(static_cast<unsigned char>(byte), 2);
        }
        listing += '\n';
    }
    return listing;
}

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
    }
    return hash;
}

// The whole table is the same on every platform. When this fails on one of
// them, print WholeTable() on both and compare.
TEST(Cp932, WholeTableIsTheSameOnEveryPlatform) {
    const std::string listing = WholeTable();
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 19201);
    EXPECT_EQ(Fnv1a(listing), 0xF78981B0ABC331F8u);
}

TEST(Cp932, ByteClasses) {
    struct Case {
        unsigned char byte;
        bool lead, trail, kana;
    };
    for (const Case& c : {Case{0x41, false, true, false}, Case{0x7F, false, false, false},
                          Case{0x81, true, true, false}, Case{0x9F, true, true, false},
                          Case{0xA0, false, true, false}, Case{0xA1, false, true, true},
                          Case{0xDF, false, true, true}, Case{0xE0, true, true, false},
                          Case{0xFC, true, true, false}, Case{0xFD, false, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(IsLeadByte(c.byte), c.lead);
        EXPECT_EQ(IsTrailByte(c.byte), c.trail);
        EXPECT_EQ(IsHalfWidthKatakana(c.byte), c.kana);
    }
}

TEST(Cp932, CaseMappingLeavesTrailBytesAlone) {
    // "ア" is 0x83 0x41: its trail byte looks like "A" and must not change.
    const std::string text = Sjis("aZアｱ");
    EXPECT_EQ(AsciiUpper(text), Sjis("AZアｱ"));
    EXPECT_EQ(AsciiLower(text), Sjis("azアｱ"));
    EXPECT_EQ(CharacterCount(text), 4u);
    EXPECT_EQ(text.size(), 5u);
}

} // namespace
} // namespace kit
