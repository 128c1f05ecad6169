#pragma once

// The encryption types of the encryption-type page and the rules of its key:
// which characters may be typed, when a key is complete, how a key is made up
// and what a pasted text leaves. Keys are CP932 bytes (in practice ASCII).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

// The entries the type drop-down can hold. `Unlisted` stands for a text
// outside the type table (the page's opening list has "AES128bit(16進数32桁)"),
// which counts as no encryption with an empty key.
enum class EncryptionChoice { None, Wep64, Wep128, Wep152, AesOcb, AesCcm, Tkip, Unlisted };

// Type codes of the console commands.
enum EncryptionCode : int {
    kEncryptionNone = 0,
    kEncryptionWep = 1,
    kEncryptionAes = 2,
    kEncryptionWpaAesCcm = 3,
    kEncryptionWpaTkip = 4,
};

struct EncryptionType {
    EncryptionChoice choice;
    std::string_view text; // the drop-down's text (UTF-8, display only)
    int code;
    // Hexadecimal keys have exactly this many digits; a passphrase has 8 up
    // to this many characters.
    std::size_t keyLength;

    bool IsPassphrase() const { return code == kEncryptionWpaAesCcm || code == kEncryptionWpaTkip; }
    bool IsHex() const { return code == kEncryptionWep || code == kEncryptionAes; }
    // The key length in bits as the key line gives it: 40, 104, 128, 128.
    int KeyBits() const { return static_cast<int>(keyLength) * 4; }
};

inline constexpr std::size_t kMinPassphraseLength = 8;

const EncryptionType& TypeOf(EncryptionChoice choice);

// The list the page opens with, until the first search refills it, and the
// entry selected in it.
const std::vector<EncryptionChoice>& OpeningTypeList();
inline constexpr EncryptionChoice kOpeningType = EncryptionChoice::Wep152;

// A character typed into the key edit: hex types take "0"-"9" and "a"-"f"
// only (backspace is no character here); passphrases refuse the blank and
// every byte of 128 or above; other types take anything.
bool AcceptsKeyByte(const EncryptionType& type, unsigned char byte);

// The key check before a batch (message 114 when it fails): no key for no
// encryption, exactly the type's number of lower-case hex digits, or a
// passphrase of 8 to 63 printable characters without blanks. Every byte must
// be one the key edit accepts, so nothing that could end or split a console
// line reaches a device.
bool KeyIsValid(const EncryptionType& type, std::string_view key);

// A source of uniformly random 32-bit words; the product hands in the
// system's cryptographically secure source, tests a fixed sequence.
using RandomWord = std::function<std::uint32_t()>;

// "暗号キー自動生成": 63 random printable characters (codes 33 to 126) for a
// passphrase, otherwise random lower-case hex digits of the exact key length.
std::string GenerateKey(const EncryptionType& type, const RandomWord& random);

// "暗号ｷｰを貼り付け": from the first 64 bytes of the clipboard text, in order,
// the bytes 33 to 126 for a passphrase or the hex digits ("A"-"F" folded to
// lower case) otherwise, until the key length is reached.
std::string FilterPastedKey(const EncryptionType& type, std::string_view clipboard);

} // namespace skyvane
