#pragma once

// The characters a name in the phone book (and the user's name in the mail
// account) may not hold: 24 single-byte signs. Double-byte characters are
// taken as pairs and never tested, so a second byte that looks like one of
// the signs ("\", "|", "[") does not count; every other byte is tested on its
// own, so half-width katakana pass.

#include <string_view>

namespace kit {

inline constexpr std::string_view kForbiddenNameCharacters = "!\"$%&'+,/:;<=>?^`~[\\]{|}";

// True when a single byte of the CP932 text is one of the forbidden signs.
bool HasForbiddenNameCharacter(std::string_view cp932);

// True when the CP932 text holds a control byte: below 0x20 (TAB, CR, LF,
// ESC, NUL, 0x1A ...) or 0x7F. A value of the handset's data files lives on
// one line of text; a control byte would end that line or leave the handset
// a byte it does not show. The phone book's names (entry editor and CSV
// import) and the mail account's user name and signature refuse them. No
// second byte of a double-byte character lies in that range.
bool HasControlByte(std::string_view cp932);

} // namespace kit
