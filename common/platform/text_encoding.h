#pragma once

// The platform's own text converter, behind the CP932 helpers of
// common/text/cp932.h: iconv on POSIX, the Windows code-page functions
// (MultiByteToWideChar / WideCharToMultiByte, code page 932 and CP_UTF8) on
// Windows. Both back ends give the same bytes for every text the kit handles.

#include <optional>
#include <string>
#include <string_view>

namespace kit {

enum class TextEncoding {
    Cp932,
    Utf8,
    Utf16Le, // UTF-16 code units as little-endian byte pairs
};

// `bytes` converted from one encoding to the other; nullopt when `bytes` is not
// valid in `from` or holds a character that `to` cannot hold. Nothing is ever
// replaced by a substitute character.
std::optional<std::string> ConvertText(std::string_view bytes, TextEncoding from, TextEncoding to);

} // namespace kit
