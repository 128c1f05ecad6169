#pragma once

// The LAN link's datagrams: the 16-byte "WLAN" header of the device datagram
// protocol with the handset commands, the request layouts Cordivo sends and
// the conversion of the handset's replies. Every multi-byte number on the
// wire is big-endian, except where a handset field is known to differ (the
// first word of "0311" and "0316", the file count of "0310").

#include "cordivo/link/link_types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

inline constexpr std::size_t kLanHeaderSize = 16;
inline constexpr std::size_t kLanDatagramMax = 512;

// What "0301" hands the handset so it can reach the FTP server itself. The
// password travels in plain text: that is what the handset reads.
struct LanLoginFields {
    std::string serverAddress; // dotted IPv4, or empty
    std::string userName;
    std::string password;
    std::string imagePath;
};

// The whole datagram for one command; empty for a command Cordivo never sends
// over the LAN. Texts are cut at their field size without a terminator.
std::string EncodeLanCommand(const LinkCommand& command, const LanLoginFields& login);

// Converts one received datagram (at most kLanDatagramMax bytes are looked
// at; a shorter one reads as if zero-filled). Nothing for a datagram with the
// wrong magic or third header word, or with a command that no link state
// handles.
std::optional<HandsetMessage> DecodeLanDatagram(std::string_view datagram);

// The file count of a "0310" as the handset means it: 0x0100 .. 0x0500 are
// 1 .. 5 sent in little-endian order; anything above 5 counts as 5.
std::size_t LanMelodyCount(std::uint16_t field);

} // namespace kit
