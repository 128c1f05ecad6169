#pragma once

// CP932 (Japanese Windows code page) text. Every text the kit stores, sends or
// compares is CP932 bytes in a std::string; these helpers convert at the edges
// and answer the byte-level questions the dialogs ask.

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Conversions. A byte sequence that is not valid in the source encoding (or a
// character that CP932 cannot hold) gives std::nullopt.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
std::optional<std::u16string> Cp932ToUtf16(std::string_view cp932);
std::optional<std::string> Utf16ToCp932(std::u16string_view utf16);

// For texts written in the source as UTF-8 that CP932 is known to hold (message
// texts, prompts, file names). Converts once per call; a text CP932 cannot hold
// is a programming error and aborts.
std::string Sjis(std::string_view utf8Literal);

// Stands for a character that CP932 cannot hold in a field's text on its way
// to the dialog's checks. No CP932 text contains this byte (it is neither a
// single-byte character nor a lead byte), so every character check refuses it
// with its own message; a check that accepts any byte must refuse it itself.
inline constexpr char kNoCp932Form = '\xFF';

// Lenient display conversion: invalid bytes become U+FFFD instead of failing.
std::string Cp932ToUtf8Lossy(std::string_view cp932);

// First byte of a double-byte character (0x81..0x9F, 0xE0..0xFC).
bool IsLeadByte(unsigned char byte);
// Second byte of a double-byte character (0x40..0x7E, 0x80..0xFC).
bool IsTrailByte(unsigned char byte);
// Half-width katakana and their punctuation (0xA1..0xDF), one byte each.
bool IsHalfWidthKatakana(unsigned char byte);

// Number of characters in a CP932 text (a lead byte followed by a trail byte is
// one character; a lone lead byte at the end counts as one).
std::size_t CharacterCount(std::string_view cp932);

// Upper/lower case of ASCII letters only; every other byte, including the trail
// bytes of double-byte characters, is left as it is.
std::string AsciiUpper(std::string_view cp932);
std::string AsciiLower(std::string_view cp932);

} // namespace kit
