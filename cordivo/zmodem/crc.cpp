/*
 * Builds both 256-entry lookup tables at compile time. CRC-16 is computed most-significant-bit
 * first and CRC-32 least-significant-bit first, with one table lookup per byte.
 */
#include "cordivo/zmodem/crc.h"

#include <array>

namespace kit::zmodem {
namespace {

constexpr std::array<std::uint16_t, 256> MakeCrc16Table() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // The byte enters the top of a 16-bit register and is shifted through eight steps; bits
        // above 16 stay in `value` until the cast cuts them off.
        unsigned value = i << 8;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 0x8000) != 0 ? (value << 1) ^ 0x1021 : value << 1;
        }
        table[i] = static_cast<std::uint16_t>(value);
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> MakeCrc32Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) != 0 ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        }
        table[i] = value;
    }
    return table;
}

constexpr auto kCrc16Table = MakeCrc16Table();
constexpr auto kCrc32Table = MakeCrc32Table();

} // namespace

std::uint16_t Crc16(std::string_view bytes, std::uint16_t crc) {
    for (const char c : bytes) {
        // The index mixes the register's high byte with the input byte, matching how the table
        // entries were built.
        const auto index = static_cast<std::uint8_t>((crc >> 8) ^ static_cast<std::uint8_t>(c));
        crc = static_cast<std::uint16_t>((crc << 8) ^ kCrc16Table[index]);
    }
    return crc;
}

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    // The inversion on entry undoes the one on exit, so passing an earlier result back continues
    // the same CRC: Crc32(b, Crc32(a)) equals the CRC-32 of a followed by b.
    crc = ~crc;
    for (const char c : bytes) {
        crc = (crc >> 8) ^ kCrc32Table[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF];
    }
    return ~crc;
}

} // namespace kit::zmodem
