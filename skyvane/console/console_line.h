#pragma once

// One line of the device console as it goes on the wire.

#include <cstddef>
#include <string>
#include <string_view>

namespace skyvane {

// The longest command text that fits the 1024-byte line buffer with CR LF and
// a NUL after it.
inline constexpr std::size_t kMaxCommandBytes = 1021;

// The bytes sent for the command `text`: the text, CR LF and, after "quit" and
// "reboot", one NUL byte.
std::string ConsoleLineBytes(std::string_view text);

} // namespace skyvane
