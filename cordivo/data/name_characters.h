#pragma once

// The characters a name in the phone book (and the user's name in the mail
// account) may not hold: 24 single-byte signs. Double-byte characters are
// taken as pairs and never tested, so a second byte that looks like one of
// the signs ("\", "|", "[") does not count; every other byte is tested on its
// own, so half-width katakana pass.

#include <string_view>

namespace cordivo {

inline constexpr std::string_view kForbiddenNameCharacters = "!\"$%&'+,/:;<=>?^`~[\\]{|}";

// True when a single byte of the CP932 text is one of the forbidden signs.
bool HasForbiddenNameCharacter(std::string_view cp932);

} // namespace cordivo
