#pragma once

// One discovered device, as a search result carries it and the device lists
// show it. Texts are CP932 bytes.

#include "skyvane/protocol/discovery_codec.h"

#include <cstdint>
#include <string>

namespace skyvane {

// Kind indices of the device list (its images and 機種 texts).
enum KindIndex : int {
    kKindOther = 0,
    kKindAccessPoint = 1,
    kKindStation = 2,
    kKindDualBandAccessPoint = 8,
    kKindHandset = 9,
};

// Signal indices: 0 none, 3 out of range ("圏外"), 4..7 levels "0".."3".
enum SignalIndex : int {
    kSignalNone = 0,
    kSignalOutOfRange = 3,
    kSignalLevel0 = 4,
};

struct DeviceRecord {
    int kind = kKindOther;
    std::string mac;  // 12 lowercase hex digits
    std::string dhcp; // "1" or "0"
    std::string ip;   // dotted, empty when 0
    std::string mask;
    std::string gateway;
    std::string systemName; // at most 32 bytes
    std::string ssidA;      // 802.11a SSID; empty for a handset
    std::string ssidBG;     // handset SSID or dual-band 802.11b/g SSID
    std::string mainUnit;   // at most 8 bytes
    std::string password;   // console password, at most 32 bytes
    std::string user;       // console user name, at most 32 bytes
    int signal = kSignalNone;
    std::string version;         // at most 8 bytes
    std::uint16_t bandFlags = 0; // 0x0100 a, 0x0200 b, 0x0400 g
    // The reply's second MAC field (12 lowercase hex digits): a station names
    // here the terminal it stands for, so the connection diagram does not
    // list it twice.
    std::string secondMac;

    bool operator==(const DeviceRecord&) const = default;
};

// Converts a search reply (command 0x0202, already through ConvertReply).
DeviceRecord ToDeviceRecord(const DiscoveryReply& searchReply);

// The kind table of the device list: kind and signal indices to their texts
// ("--", "AP", "ST", "圏外", "0".."3", "AP2", "IPCL"), as CP932.
const std::string& KindTableText(int index);
// The three-character WM column: 'a', 'b', 'g' or a space for each band bit.
std::string BandLetters(std::uint16_t bandFlags);

// A scrambled text field of `size` bytes: empty when the first byte is 0,
// otherwise each byte XOR 0x16 up to `size` bytes or the next 0 byte.
std::string Unscramble(const std::uint8_t* field, std::size_t size);

} // namespace skyvane
