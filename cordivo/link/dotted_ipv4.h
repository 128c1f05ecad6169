#pragma once

// The FTP server address as the shared settings hold it: four dot-separated
// runs of decimal digits, each 0..255. A leading zero changes nothing
// ("010" is ten), as the settings check reads it; some resolvers would take
// such a part for octal and reach another host.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kit {

inline std::optional<std::array<std::uint8_t, 4>> ParseDottedIpv4(std::string_view text) {
    std::array<std::uint8_t, 4> bytes{};
    std::size_t part = 0;
    unsigned value = 0;
    bool digits = false;
    for (const char c : text) {
        if (c == '.' && digits && part < 3) {
            bytes[part++] = static_cast<std::uint8_t>(value);
            value = 0;
            digits = false;
        } else if (c >= '0' && c <= '9' && value * 10 + static_cast<unsigned>(c - '0') <= 255) {
            value = value * 10 + static_cast<unsigned>(c - '0');
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || part != 3) {
        return std::nullopt;
    }
    bytes[3] = static_cast<std::uint8_t>(value);
    return bytes;
}

} // namespace kit
