/*
 * Builds discovery replies from plain fields for the codec tests. RawHeader writes the 16-byte
 * header with its words high byte first, and Raw appends a payload and sets the length to its
 * size. RawSearchReply lays a RawDevice out at fixed offsets of a 212-byte search-reply payload,
 * XORing most text fields through PutScrambled. Converted hands the bytes to ConvertReply and
 * throws when they are rejected, so a test gets the DiscoveryReply directly.
 */
#pragma once

// Raw device replies as a device puts them on the wire, written out byte by
// byte in the tests so that they do not lean on the product's encoder.

#include "skyvane/protocol/discovery_codec.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace skyvane::testing {

// Bytes 0-3 are the magic, 4-7 fixed words and 8-9 zero, then fragment, command and length follow
// high byte first: command 0x0206 becomes 0x02, 0x06.
inline Bytes RawHeader(std::uint16_t command, std::uint16_t length, std::uint16_t fragment = 0) {
    return {'W',
            'L',
            'A',
            'N',
            0,
            4,
            1,
            0,
            0,
            0,
            static_cast<std::uint8_t>(fragment >> 8),
            static_cast<std::uint8_t>(fragment),
            static_cast<std::uint8_t>(command >> 8),
            static_cast<std::uint8_t>(command),
            static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length)};
}

inline Bytes Raw(std::uint16_t command, const Bytes& payload) {
    Bytes out = RawHeader(command, static_cast<std::uint16_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// The defaults give the access-point record that DeviceRecords expects; each test changes only the
// fields it needs.
struct RawDevice {
    std::uint8_t kind = '1';
    std::uint8_t bands = 0x01;
    MacAddress mac{0x00, 0x80, 0x45, 0x12, 0xab, 0xcd};
    MacAddress secondMac{0x00, 0x80, 0x45, 0x12, 0xef, 0x01};
    std::uint16_t dhcp = 0;
    std::uint32_t ip = 0xC0A80A02, mask = 0xFFFFFF00, gateway = 0xC0A80A01;
    std::string systemName = "AP-OFFICE";
    std::string ssid = "ssid-a", mainUnit = "MU01", password = "secret", user = "admin";
    std::uint16_t signalWord = 0x1617;
    std::string version = "2.10", ssidBG = "ssid-bg";
};

// Writes at most size bytes and no terminator. Bytes past the text keep their value, zero in a
// fresh payload, so an empty text leaves the field all zero.
inline void PutScrambled(Bytes& p, std::size_t at, std::size_t size, std::string_view text) {
    for (std::size_t i = 0; i < text.size() && i < size; ++i)
        p[at + i] = static_cast<std::uint8_t>(text[i] ^ 0x16);
}

inline Bytes RawSearchReply(const RawDevice& d) {
    // The 212 bytes end exactly with the last 32-byte field at offset 180.
    Bytes p(212, 0);
    p[0] = d.bands;
    p[1] = d.kind;
    for (std::size_t i = 0; i < 6; ++i) {
        p[2 + i] = d.secondMac[i];
        p[8 + i] = d.mac[i];
    }
    p[20] = static_cast<std::uint8_t>(d.dhcp >> 8);
    p[21] = static_cast<std::uint8_t>(d.dhcp);
    for (int i = 0; i < 4; ++i) {
        p[22 + i] = static_cast<std::uint8_t>(d.ip >> (24 - 8 * i));
        p[26 + i] = static_cast<std::uint8_t>(d.mask >> (24 - 8 * i));
        p[30 + i] = static_cast<std::uint8_t>(d.gateway >> (24 - 8 * i));
    }
    // The system name is copied as it is, not scrambled like the other text fields.
    for (std::size_t i = 0; i < d.systemName.size() && i < 32; ++i)
        p[34 + i] = static_cast<std::uint8_t>(d.systemName[i]);
    PutScrambled(p, 66, 32, d.ssid);
    PutScrambled(p, 98, 8, d.mainUnit);
    PutScrambled(p, 106, 32, d.password);
    PutScrambled(p, 138, 32, d.user);
    p[170] = static_cast<std::uint8_t>(d.signalWord >> 8);
    p[171] = static_cast<std::uint8_t>(d.signalWord);
    PutScrambled(p, 172, 8, d.version);
    PutScrambled(p, 180, 32, d.ssidBG);
    return Raw(0x0202, p);
}

// Throwing fails the calling test at once instead of dereferencing an empty optional.
inline DiscoveryReply Converted(const Bytes& raw, std::uint32_t sender = 0) {
    auto reply = ConvertReply(raw, sender);
    if (!reply)
        throw std::runtime_error("reply did not convert");
    return *reply;
}

} // namespace skyvane::testing
