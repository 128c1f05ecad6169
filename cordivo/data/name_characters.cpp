/*
 * Scans CP932 bytes for forbidden signs or control bytes.
 */
#include "cordivo/data/name_characters.h"

#include "common/text/cp932.h"

#include <algorithm>

namespace kit {

bool HasForbiddenNameCharacter(std::string_view cp932) {
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        // A lead byte pairs only when a trail byte follows it; a lone lead byte, even the last
        // one, is tested alone.
        if (kit::IsLeadByte(byte) && i + 1 < cp932.size() &&
            kit::IsTrailByte(static_cast<unsigned char>(cp932[i + 1]))) {
            ++i;
        } else if (kForbiddenNameCharacters.find(cp932[i]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool HasControlByte(std::string_view cp932) {
    return std::any_of(cp932.begin(), cp932.end(), [](char c) {
        // The cast keeps bytes of 0x80 and above from reading as negative and so as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace kit
