/*
 * Tests the encryption type table and the key rules built on it. The table gives each type a code,
 * a key length and a bit count. The tests cover which single bytes a key field accepts, whole-key
 * validation, key generation from a supplied source of random words, and the filtering of pasted
 * text. Every call takes its EncryptionType from TypeOf, so the choice and the key text are the
 * only inputs that vary.
 */
#include "skyvane/forms/encryption_key.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skyvane {
namespace {

using C = EncryptionChoice;

TEST(EncryptionTypes, TableGivesCodeLengthAndBits) {
    struct Case {
        C choice;
        int code;
        std::size_t length;
        int bits;
    } cases[] = {
        {C::None, 0, 0, 0},      {C::Wep64, 1, 10, 40},   {C::Wep128, 1, 26, 104},
        {C::Wep152, 1, 32, 128}, {C::AesOcb, 2, 32, 128}, {C::AesCcm, 3, 63, 252},
        {C::Tkip, 4, 63, 252},   {C::Unlisted, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const EncryptionType& type = TypeOf(c.choice);
        EXPECT_EQ(type.code, c.code) << type.text;
        EXPECT_EQ(type.keyLength, c.length) << type.text;
        // Codes 3 and 4 are passphrase types and skip the bits check; for every other type, the
        // bits are four per hex digit, so 10 digits give 40 and 26 give 104.
        if (c.code != 3 && c.code != 4)
            EXPECT_EQ(type.KeyBits(), c.bits) << type.text;
    }
    // The opening list holds a text outside the table; it counts as no encryption.
    EXPECT_EQ(OpeningTypeList()[1], C::Unlisted);
    // Unlisted has its own label text, but its code and key length match no encryption.
    EXPECT_EQ(TypeOf(C::Unlisted).text, "AES128bit(16進数32桁)");
    EXPECT_EQ(OpeningTypeList()[4], kOpeningType);
}

TEST(EncryptionKey, TypedCharacters) {
    struct Case {
        C choice;
        std::string accepted;
        std::string refused;
    } cases[] = {
        {C::Wep64, "0123456789abcdef", "ABCDEFgz \x08\r\x80~"},
        {C::AesOcb, "09af", "AF-"},
        {C::Tkip, "!~aZ09\t", std::string(" \x80\x81\xff", 4)},
        {C::AesCcm, "-_.", " "},
        {C::None, " A\x80", ""},
    };
    // The hex types accept only 0-9 and a-f in lower case. The TKIP case accepts the printable
    // ASCII bytes 33 to 126 and tab, and refuses space and bytes of 0x80 and above. No encryption
    // accepts any byte.
    for (const auto& c : cases) {
        for (const char ch : c.accepted)
            EXPECT_TRUE(AcceptsKeyByte(TypeOf(c.choice), static_cast<unsigned char>(ch)))
                << TypeOf(c.choice).text << " '" << ch << "'";
        for (const char ch : c.refused)
            EXPECT_FALSE(AcceptsKeyByte(TypeOf(c.choice), static_cast<unsigned char>(ch)))
                << TypeOf(c.choice).text << " " << int(static_cast<unsigned char>(ch));
    }
}

TEST(EncryptionKey, CheckBeforeTheBatch) {
    struct Case {
        C choice;
        std::string key;
        bool valid;
    } cases[] = {
        {C::None, "", true},
        {C::None, "0123456789", false}, // no key for no encryption
        {C::Unlisted, "", true},
        {C::Wep64, "0123456789", true},
        {C::Wep64, "012345678", false},
        {C::Wep64, "0123456789a", false},
        {C::Wep64, "012345678A", false}, // upper-case hex is refused
        {C::Wep128, std::string(26, 'f'), true},
        {C::Wep152, std::string(31, 'f') + "\r", false},
        {C::AesOcb, std::string(32, '0'), true},
        {C::AesCcm, "abcdefg", false},
        {C::AesCcm, "abcdefgh", true},
        {C::Tkip, std::string(63, '~'), true},
        {C::Tkip, std::string(64, '~'), false},
        {C::Tkip, "pass word", false},
        {C::Tkip, "password\r\nreboot", false}, // a CR never reaches the console
        {C::Tkip, "password\x7f", false},
        {C::Tkip, "pass\x82\xa0word", false},
    };
    // Hex keys must have the exact length, while passphrases need 8 to 63 bytes. Space, CR, DEL
    // and non-ASCII bytes make a key invalid even when its length is right.
    for (const auto& c : cases)
        EXPECT_EQ(KeyIsValid(TypeOf(c.choice), c.key), c.valid)
            << TypeOf(c.choice).text << " " << c.key;
}

// A fixed sequence of random words.
RandomWord Sequence(std::vector<std::uint32_t> words) {
    // The words repeat from the start once they run out, so a short list still feeds a key of any
    // length.
    return [words = std::move(words), at = std::size_t{0}]() mutable {
        const std::uint32_t word = words[at % words.size()];
        ++at;
        return word;
    };
}

TEST(EncryptionKey, GeneratedKeysHaveTheTypesAlphabetAndLength) {
    // Multiplying a counter by a fixed odd constant gives varied words without a real random
    // source.
    const RandomWord counter = [n = 0u]() mutable { return n++ * 2654435761u; };
    for (const C choice : {C::AesCcm, C::Tkip}) {
        const std::string key = GenerateKey(TypeOf(choice), counter);
        EXPECT_EQ(key.size(), 63u);
        EXPECT_TRUE(KeyIsValid(TypeOf(choice), key)) << key;
    }
    for (const C choice : {C::Wep64, C::Wep128, C::Wep152, C::AesOcb}) {
        const std::string key = GenerateKey(TypeOf(choice), counter);
        EXPECT_EQ(key.size(), TypeOf(choice).keyLength);
        EXPECT_TRUE(KeyIsValid(TypeOf(choice), key)) << key;
    }
    EXPECT_EQ(GenerateKey(TypeOf(C::None), counter), "");

    // Hex digits come eight to a word, leading zeros kept; the key is cut to length.
    EXPECT_EQ(GenerateKey(TypeOf(C::Wep64), Sequence({0x0000abcd, 0xf1e2d3c4})), "0000abcdf1");
    // Printable characters are drawn evenly from the 94 codes 33..126: words in
    // the last, partial round of 94 are drawn again rather than folded onto
    // the first codes.
    const std::string passphrase =
        GenerateKey(TypeOf(C::Tkip), Sequence({0xFFFFFFFF, 0, 93, 94 + 1}));
    // 0xFFFFFFFF lies in the partial last round and is drawn again. Then 0 gives 33 '!', 93 gives
    // 126 '~', and 95 gives 95 % 94 = 1, that is 34 '"'. Since the sequence repeats, only these
    // three characters can appear.
    EXPECT_EQ(passphrase.substr(0, 3), "!~\"");
    EXPECT_EQ(passphrase.find_first_not_of("!~\""), std::string::npos);
}

TEST(EncryptionKey, PastedTextKeepsOnlyKeyCharacters) {
    struct Case {
        C choice;
        std::string clipboard;
        std::string key;
    } cases[] = {
        {C::Wep64, "01-23 AB:cd\r\nEF99zz", "0123abcdef"},
        {C::Wep64, "12", "12"},
        {C::Wep128, std::string(60, 'x') + "abcdef", "abcd"}, // only the first 64 bytes count
        {C::Tkip, "my pass\tphrase\x82\xa0!", "mypassphrase!"},
        {C::AesCcm, std::string(70, 'k'), std::string(63, 'k')},
        {C::Wep152, "", ""},
    };
    // The hex types lower-case A-F and drop all other characters, so "AB", "cd" and "EF" become
    // "abcdef", and the trailing "99" is cut at 10 digits. Only the first 64 bytes are read, and
    // the result is cut to the type's length. A passphrase drops space, tab and non-ASCII bytes.
    for (const auto& c : cases)
        EXPECT_EQ(FilterPastedKey(TypeOf(c.choice), c.clipboard), c.key) << c.clipboard;
}

} // namespace
} // namespace skyvane
