#include "common/text/cp932.h"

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
