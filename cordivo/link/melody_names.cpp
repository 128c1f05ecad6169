/*
 * Checks announced melody names against the listed names, the end marker and each other, with
 * SameCp932FileName as the test of sameness.
 */
#include "cordivo/link/melody_names.h"

#include "common/platform/path_text.h"

#include <algorithm>
#include <vector>

namespace kit {

bool MelodyNamesAreDistinct(std::span<const std::string> listed,
                            std::span<const std::string> melodies) {
    std::vector<std::string_view> names(listed.begin(), listed.end());
    for (const std::string& melody : melodies) {
        const auto sameFile = [&](std::string_view other) {
            return SameCp932FileName(melody, other);
        };
        if (sameFile(kEndMarkerFileName) || std::any_of(names.begin(), names.end(), sameFile)) {
            return false;
        }
        // Each accepted melody joins the names, so a repeat is caught at its second appearance:
        // melodies "a", "a" fail on the second "a".
        names.push_back(melody);
    }
    return true;
}

} // namespace kit
