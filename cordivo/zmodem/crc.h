#pragma once

// The two frame check sequences of ZMODEM: CRC-16 (polynomial 0x1021, start 0,
// as XMODEM) and CRC-32 (the reflected 0xEDB88320 of Ethernet, start and final
// inversion 0xFFFFFFFF).

#include <cstdint>
#include <string_view>

namespace kit::zmodem {

std::uint16_t Crc16(std::string_view bytes, std::uint16_t crc = 0);

// Continues a running CRC-32: pass the previous result as `crc`.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

} // namespace kit::zmodem
