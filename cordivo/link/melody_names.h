#pragma once

// The names in a handset's melody list. Each melody is fetched into a file of
// its name, in the folder of the transfer, and later sent back under that
// name with the end marker after it; a name that could not stay its own file
// there would mix two melodies up, or lose one to the end marker.

#include <span>
#include <string>
#include <string_view>

namespace kit {

// The end marker: the last entry of every transfer that sends melodies.
inline constexpr std::string_view kEndMarkerFileName = "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ";

// Whether the announced `melodies` can each be fetched into a file of their
// own beside the files `listed` for the same transfer: no melody is named like
// the end marker, and no two of all these names name the same file (on
// Windows regardless of letter case). Whether each name may form a path at all
// is FileInFolder's question.
bool MelodyNamesAreDistinct(std::span<const std::string> listed,
                            std::span<const std::string> melodies);

} // namespace kit
