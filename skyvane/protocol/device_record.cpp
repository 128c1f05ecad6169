/*
 * Turns a converted search reply into a DeviceRecord by reading fixed payload offsets. Words that
 * ConvertReply already swapped are read here in little-endian order, MAC fields are copied as
 * received, and text fields are read either as plain text or through Unscramble. It also maps list
 * indices to their texts and band bits to letters.
 */
#include "skyvane/protocol/device_record.h"

#include "common/text/cp932.h"

#include <algorithm>
#include <array>

namespace skyvane {
namespace {

std::uint16_t HostU16(const Bytes& p, std::size_t at) {
    // Little-endian because ConvertPayload has already reversed these words in the payload.
    return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}

std::uint32_t HostU32(const Bytes& p, std::size_t at) {
    return static_cast<std::uint32_t>(p[at]) | (static_cast<std::uint32_t>(p[at + 1]) << 8) |
           (static_cast<std::uint32_t>(p[at + 2]) << 16) |
           (static_cast<std::uint32_t>(p[at + 3]) << 24);
}

std::string AddressText(std::uint32_t value) {
    return value == 0 ? std::string() : Ipv4Text(value);
}

// The plain system name: the 32 bytes up to their first NUL.
std::string PlainText(const std::uint8_t* field, std::size_t size) {
    std::size_t length = 0;
    while (length < size && field[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

// Any character not listed maps to kKindOther.
int KindIndexOf(std::uint8_t kindCharacter) {
    switch (kindCharacter) {
    case '1':
        return kKindAccessPoint;
    case '2':
        return kKindStation;
    case 'Q':
        return kKindDualBandAccessPoint;
    case 'A':
        return kKindHandset;
    default:
        return kKindOther;
    }
}

int SignalIndexOf(std::uint16_t scrambled) {
    // The stored word is XORed with 0x1616 before matching: a stored 0x1614 gives 2 and so
    // kSignalLevel0 + 1 (text "1"), and any result above 4 means out of range.
    switch (scrambled ^ 0x1616) {
    case 0:
        return kSignalNone;
    case 1:
        return kSignalLevel0;
    case 2:
        return kSignalLevel0 + 1;
    case 3:
        return kSignalLevel0 + 2;
    case 4:
        return kSignalLevel0 + 3;
    default:
        return kSignalOutOfRange;
    }
}

} // namespace

std::string Unscramble(const std::uint8_t* field, std::size_t size) {
    std::string text;
    // The stop test looks at the stored byte, before the XOR.
    for (std::size_t i = 0; i < size && field[i] != 0; ++i) {
        text += static_cast<char>(field[i] ^ 0x16);
    }
    return text;
}

// Reads offsets up to 212 bytes into the payload; ConvertReply has already refused search replies
// shorter than kSearchReplySize.
DeviceRecord ToDeviceRecord(const DiscoveryReply& reply) {
    const Bytes& p = reply.payload;
    const std::uint16_t type = HostU16(p, 0);
    const auto kindCharacter = static_cast<std::uint8_t>(type & 0xFF);
    DeviceRecord record;
    record.kind = KindIndexOf(kindCharacter);
    record.mac = MacText(SearchReplyMac(reply));
    record.dhcp = std::string(1, HostU16(p, 20) == 1 ? '1' : '0');
    record.ip = AddressText(HostU32(p, 22));
    record.mask = AddressText(HostU32(p, 26));
    record.gateway = AddressText(HostU32(p, 30));
    record.systemName = PlainText(&p[34], 32);
    const std::string ssid = Unscramble(&p[66], 32);
    // A handset's only SSID goes to ssidBG; every other kind puts it in ssidA, and only a
    // dual-band access point reads a second SSID at offset 180.
    if (record.kind == kKindHandset) {
        record.ssidBG = ssid;
    } else {
        record.ssidA = ssid;
        if (record.kind == kKindDualBandAccessPoint)
            record.ssidBG = Unscramble(&p[180], 32);
    }
    record.mainUnit = Unscramble(&p[98], 8);
    record.password = Unscramble(&p[106], 32);
    record.user = Unscramble(&p[138], 32);
    record.signal = SignalIndexOf(HostU16(p, 170));
    record.version = Unscramble(&p[172], 8);
    // The low byte of the type word was the kind character; the high byte keeps the band bits that
    // BandLetters reads.
    record.bandFlags = static_cast<std::uint16_t>(type & 0xFF00);
    MacAddress second{};
    // Payload bytes 2 to 7 are copied as received, not swapped.
    std::copy_n(p.begin() + 2, second.size(), second.begin());
    record.secondMac = MacText(second);
    return record;
}

const std::string& KindTableText(int index) {
    // Positions follow KindIndex and SignalIndex (3 "圏外", 4 to 7 levels, 8 "AP2", 9 "IPCL"); an
    // index outside 0 to 9 gives the empty static text.
    static const std::array<std::string, 10> texts = {
        "--", "AP", "ST", kit::Sjis("圏外"), "0", "1", "2", "3", "AP2", "IPCL"};
    static const std::string none;
    return index >= 0 && index < static_cast<int>(texts.size())
               ? texts[static_cast<std::size_t>(index)]
               : none;
}

std::string BandLetters(std::uint16_t bandFlags) {
    std::string letters;
    // Each letter keeps its own position: 0x0500 gives "a g".
    letters += (bandFlags & 0x0100) ? 'a' : ' ';
    letters += (bandFlags & 0x0200) ? 'b' : ' ';
    letters += (bandFlags & 0x0400) ? 'g' : ' ';
    return letters;
}

} // namespace skyvane
