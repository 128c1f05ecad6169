/*
 * Holds the type table and the key rules of the encryption page. TypeOf looks up a drop-down entry
 * in the table; the entry's code picks hex or passphrase handling, and its keyLength bounds the
 * key for typing, checking, generating and pasting. Keys are handled as bytes, with two alphabets:
 * lower-case hex and the printable range 33 to 126.
 */
#include "skyvane/forms/encryption_key.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace skyvane {
namespace {

// Both the length of a generated passphrase and the upper limit of the passphrase types.
constexpr std::size_t kPassphraseLength = 63;
// Only this many clipboard bytes are ever looked at, one more than the longest key.
constexpr std::size_t kPasteWindow = 64;
constexpr unsigned char kFirstPrintable = 33;
constexpr unsigned char kLastPrintable = 126;

// Unlisted shares its code and length with None, so it takes an empty key and gets no encryption
// commands.
constexpr std::array<EncryptionType, 8> kTypes = {{
    {EncryptionChoice::None, "無効", kEncryptionNone, 0},
    {EncryptionChoice::Wep64, "WEP64bit(16進数10桁)", kEncryptionWep, 10},
    {EncryptionChoice::Wep128, "WEP128bit(16進数26桁)", kEncryptionWep, 26},
    {EncryptionChoice::Wep152, "WEP152bit(16進数32桁)", kEncryptionWep, 32},
    {EncryptionChoice::AesOcb, "AES-OCB(16進数32桁)", kEncryptionAes, 32},
    {EncryptionChoice::AesCcm, "AES-CCM(ASCII文字8～63桁)", kEncryptionWpaAesCcm,
     kPassphraseLength},
    {EncryptionChoice::Tkip, "TKIP(WPA-PSK)(ASCII文字8～63桁)", kEncryptionWpaTkip,
     kPassphraseLength},
    {EncryptionChoice::Unlisted, "AES128bit(16進数32桁)", kEncryptionNone, 0},
}};

bool IsLowerHex(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f');
}

bool IsPrintable(unsigned char byte) {
    return byte >= kFirstPrintable && byte <= kLastPrintable;
}

// A uniform draw from 0 .. bound - 1, without the bias of a plain modulo.
std::uint32_t Draw(const RandomWord& random, std::uint32_t bound) {
    // limit is the largest multiple of bound not above UINT32_MAX. For bound 94 the remainder is
    // 41, so limit is 4294967254 = 94 × 45691141; words from limit upward are redrawn, so each
    // value is hit equally often.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    for (;;) {
        const std::uint32_t word = random();
        if (word < limit)
            return word % bound;
    }
}

} // namespace

const EncryptionType& TypeOf(EncryptionChoice choice) {
    for (const EncryptionType& type : kTypes) {
        if (type.choice == choice)
            return type;
    }
    // Each enumerator has a row, so this is reached only for a value outside the enumeration.
    throw std::out_of_range("encryption choice");
}

const std::vector<EncryptionChoice>& OpeningTypeList() {
    static const std::vector<EncryptionChoice> list{
        EncryptionChoice::None, EncryptionChoice::Unlisted, EncryptionChoice::Wep64,
        EncryptionChoice::Wep128, EncryptionChoice::Wep152};
    return list;
}

bool AcceptsKeyByte(const EncryptionType& type, unsigned char byte) {
    if (type.IsHex())
        return IsLowerHex(byte);
    // Passphrase typing refuses only the blank and bytes of 128 and above; control bytes pass here
    // and are refused later by KeyIsValid.
    if (type.IsPassphrase())
        return byte != ' ' && byte < 128;
    return true;
}

bool KeyIsValid(const EncryptionType& type, std::string_view key) {
    // A passphrase needs 8 to 63 bytes, each from 33 to 126. Other types need exactly keyLength
    // lower-case hex digits, which for None and Unlisted means the empty key.
    if (type.IsPassphrase()) {
        return key.size() >= kMinPassphraseLength && key.size() <= type.keyLength &&
               std::all_of(key.begin(), key.end(),
                           [](char c) { return IsPrintable(static_cast<unsigned char>(c)); });
    }
    return key.size() == type.keyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return IsLowerHex(static_cast<unsigned char>(c));
           });
}

std::string GenerateKey(const EncryptionType& type, const RandomWord& random) {
    std::string key;
    if (type.IsPassphrase()) {
        while (key.size() < kPassphraseLength) {
            constexpr std::uint32_t kCount = kLastPrintable - kFirstPrintable + 1;
            // Each character is one of the 94 printable codes, drawn uniformly through Draw.
            key += static_cast<char>(kFirstPrintable + Draw(random, kCount));
        }
        return key;
    }
    while (key.size() < type.keyLength) {
        char digits[9];
        // Each word gives eight zero-padded lower-case digits. For example, WEP64 takes two words,
        // 16 digits, which the resize cuts to 10.
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
        key += digits;
    }
    key.resize(type.keyLength);
    return key;
}

std::string FilterPastedKey(const EncryptionType& type, std::string_view clipboard) {
    std::string key;
    for (const char c : clipboard.substr(0, kPasteWindow)) {
        // Checked before each byte, so a zero keyLength (None, Unlisted) yields an empty key, and
        // once the key is full the rest of the window is ignored.
        if (key.size() >= type.keyLength)
            break;
        auto byte = static_cast<unsigned char>(c);
        if (type.IsPassphrase()) {
            if (IsPrintable(byte))
                key += c;
        } else {
            // Upper-case hex is folded before the test, and any other byte, such as a blank or a
            // colon, is skipped; "AB:CD" gives "abcd".
            if (byte >= 'A' && byte <= 'F')
                byte = static_cast<unsigned char>(byte - 'A' + 'a');
            if (IsLowerHex(byte))
                key += static_cast<char>(byte);
        }
    }
    return key;
}

} // namespace skyvane
