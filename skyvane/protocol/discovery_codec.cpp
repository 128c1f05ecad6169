/*
 * Encodes requests and decodes replies of the discovery protocol. Every message starts with a
 * header of "WLAN", two fixed words, word C, a fragment mark, the command and the payload length,
 * and requests append big-endian fields after Header. ConvertReply checks a datagram's header and
 * then, for each known command, rewrites the multi-byte payload fields in place into little-endian
 * order. The Read functions here and in device_record therefore use little-endian readers. The
 * file also holds MAC and dotted IPv4 text conversions and the choice of where a request is sent.
 */
#include "skyvane/protocol/discovery_codec.h"

#include <algorithm>
#include <charconv>

namespace skyvane {
namespace {

// Written into every request and required of every reply.
constexpr std::uint16_t kWordA = 4;
constexpr std::uint16_t kWordB = 0x0100;

void PutU16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void PutU32(Bytes& out, std::uint32_t value) {
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
    PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
}

// Big-endian, so it is used only on raw datagram or request bytes, never on a converted payload.
std::uint16_t GetU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// Rewrites a big-endian 16-bit word in place into host (little-endian) order,
// so the operations read it with ReadHostU16.
void SwapU16(Bytes& bytes, std::size_t at) {
    std::swap(bytes[at], bytes[at + 1]);
}
// Reverses four bytes in place: 0A 58 00 02 becomes 02 00 58 0A.
void SwapU32(Bytes& bytes, std::size_t at) {
    std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// The declared length comes from the caller; each builder passes the exact size of the fields it
// then appends.
Bytes Header(Command command, std::uint16_t payloadLength) {
    Bytes out{'W', 'L', 'A', 'N'};
    PutU16(out, kWordA);
    PutU16(out, kWordB);
    PutU16(out, 0); // word C
    PutU16(out, 0); // fragment mark
    PutU16(out, static_cast<std::uint16_t>(command));
    PutU16(out, payloadLength);
    return out;
}

// A NUL-terminated, zero-padded text field; 32 bytes or more are cut to 32
// without a terminator.
void PutText(Bytes& out, std::string_view text) {
    const auto used = std::min(text.size(), kFirmwareTextSize);
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
    out.insert(out.end(), kFirmwareTextSize - used, 0);
}

// Converts the fields of a known reply in place; false when the payload is
// too short for them.
bool ConvertPayload(DiscoveryReply& reply) {
    auto& p = reply.payload;
    // Commands that are not listed pass through unchanged and are accepted.
    switch (static_cast<Command>(reply.command)) {
    case Command::SearchReply:
        if (p.size() < kSearchReplySize)
            return false;
        SwapU16(p, 0);   // type word
        SwapU16(p, 20);  // DHCP word
        SwapU32(p, 22);  // IP
        SwapU32(p, 26);  // mask
        SwapU32(p, 30);  // gateway
        SwapU16(p, 170); // signal word
        return true;
    case Command::StationListReplyAlt:
        // The alternate reply code is renamed, so readers see only StationListReply.
        reply.command = static_cast<std::uint16_t>(Command::StationListReply);
        [[fallthrough]];
    case Command::StationListReply: {
        if (p.size() < 8)
            return false;
        // Only the entries that arrived are converted; the count is capped so
        // that a reader never walks past them.
        const std::size_t present = std::min((p.size() - 8) / 16, kMaxStationEntries);
        const std::size_t count = std::min<std::size_t>(GetU16(p, 6), present);
        // The count is read big-endian and written back low byte first, so ReadStationList reads
        // it with ReadHostU16.
        p[6] = static_cast<std::uint8_t>(count & 0xFF);
        p[7] = static_cast<std::uint8_t>(count >> 8);
        for (std::size_t i = 0; i < count; ++i)
            SwapU16(p, 8 + 16 * i);
        return true;
    }
    case Command::IpChangeReply:
        if (p.size() < kIpChangeReplySize)
            return false;
        SwapU16(p, 0);
        SwapU16(p, 2);
        return true;
    case Command::RegistrationReport:
        // A registration report holds only MAC bytes that are copied as received, so only its
        // length is checked.
        return p.size() >= kRegistrationReportSize;
    case Command::FirmwareStatus:
        if (p.size() < kFirmwareStatusSize)
            return false;
        SwapU16(p, 0);
        SwapU16(p, 2);
        SwapU16(p, 4);
        return true;
    default:
        return true;
    }
}

std::uint16_t ReadHostU16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

} // namespace

Bytes BuildSearchRequest() {
    Bytes out = Header(Command::Search, 4);
    out.insert(out.end(), 4, 0);
    return out;
}

Bytes BuildStationListRequest(Band band) {
    return Header(band == Band::A ? Command::StationListA : Command::StationListBG, 0);
}

Bytes BuildIpChangeRequest(const MacAddress& mac, std::uint16_t dhcp, std::uint32_t ip,
                           std::uint32_t mask, std::uint32_t gateway) {
    // 6 MAC bytes + 2 DHCP bytes + 3 × 4 address bytes = 20, the declared length.
    Bytes out = Header(Command::IpChange, 20);
    out.insert(out.end(), mac.begin(), mac.end());
    PutU16(out, dhcp);
    PutU32(out, ip);
    PutU32(out, mask);
    PutU32(out, gateway);
    return out;
}

Bytes BuildStopRegistrationRequest(const MacAddress& mac) {
    // 6 MAC bytes followed by 2 zero bytes give the declared 8.
    Bytes out = Header(Command::StopRegistration, 8);
    out.insert(out.end(), mac.begin(), mac.end());
    out.insert(out.end(), 2, 0);
    return out;
}

Bytes BuildFirmwareTrigger(const FirmwareTexts& texts) {
    Bytes out = Header(Command::FirmwareTrigger, 5 * kFirmwareTextSize);
    PutText(out, texts.server);
    PutText(out, texts.user);
    PutText(out, texts.password);
    PutText(out, texts.imagePath);
    PutText(out, texts.fileName);
    return out;
}

std::optional<DiscoveryReply> ConvertReply(std::span<const std::uint8_t> datagram,
                                           std::uint32_t senderIp) {
    // Bytes beyond kMaxDatagramSize are dropped before any check.
    if (datagram.size() > kMaxDatagramSize)
        datagram = datagram.first(kMaxDatagramSize);
    if (datagram.size() < kHeaderSize)
        return std::nullopt;
    // The magic is checked first, then the two fixed words; any mismatch drops the datagram.
    if (!std::equal(datagram.begin(), datagram.begin() + 4, "WLAN"))
        return std::nullopt;
    if (GetU16(datagram, 4) != kWordA || GetU16(datagram, 6) != kWordB)
        return std::nullopt;
    DiscoveryReply reply;
    reply.wordC = GetU16(datagram, 8);
    reply.fragmentMark = GetU16(datagram, 10);
    reply.command = GetU16(datagram, 12);
    reply.payloadLength = GetU16(datagram, 14);
    // The payload is everything after the header; payloadLength is recorded but not compared with
    // it.
    reply.payload.assign(datagram.begin() + kHeaderSize, datagram.end());
    reply.senderIp = senderIp;
    // A known reply too short for its fields is dropped as a whole.
    if (!ConvertPayload(reply))
        return std::nullopt;
    return reply;
}

IpChangeResult ReadIpChangeResult(const DiscoveryReply& reply) {
    return {ReadHostU16(reply.payload, 0), ReadHostU16(reply.payload, 2)};
}

FirmwareStatus ReadFirmwareStatus(const DiscoveryReply& reply) {
    return {ReadHostU16(reply.payload, 0), ReadHostU16(reply.payload, 2),
            ReadHostU16(reply.payload, 4)};
}

MacAddress SearchReplyMac(const DiscoveryReply& reply) {
    MacAddress mac{};
    // The MAC sits at payload bytes 8 to 13 and is copied as received.
    std::copy_n(reply.payload.begin() + 8, mac.size(), mac.begin());
    return mac;
}

StationList ReadStationList(const DiscoveryReply& reply) {
    const Bytes& p = reply.payload;
    StationList list;
    std::copy_n(p.begin(), list.accessPoint.size(), list.accessPoint.begin());
    // The conversion capped the count to the entries that arrived.
    const std::size_t count = ReadHostU16(p, 6);
    for (std::size_t i = 0; i < count; ++i) {
        const auto entry = p.begin() + static_cast<std::ptrdiff_t>(8 + 16 * i);
        StationEntry e;
        e.kind = ReadHostU16(p, 8 + 16 * i);
        std::copy_n(entry + 2, e.mac.size(), e.mac.begin());
        // Each 16-byte entry holds the kind word at 0, the MAC at 2 and the anchor at 8.
        std::copy_n(entry + 8, e.anchor.size(), e.anchor.begin());
        list.entries.push_back(e);
    }
    return list;
}

bool IsLastStationListReply(std::uint16_t fragmentMark) {
    // A mark below 0x1000 is a single reply, and otherwise the top four bits decide: 0x3005 is
    // last and 0x1005 is not.
    return fragmentMark < 0x1000 || (fragmentMark >> 12) == 3;
}

RegistrationReport ReadRegistrationReport(const DiscoveryReply& reply) {
    RegistrationReport report;
    // deviceA starts at payload byte 6 and deviceB at byte 12, both copied as received.
    std::copy_n(reply.payload.begin() + 6, report.deviceA.size(), report.deviceA.begin());
    std::copy_n(reply.payload.begin() + 12, report.deviceB.size(), report.deviceB.begin());
    return report;
}

std::string MacText(const MacAddress& mac) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const auto byte : mac) {
        // High nibble first, lowercase: the byte 0x0A gives "0a".
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

std::optional<MacAddress> ParseMacText(std::string_view text) {
    // Exactly 12 hex digits of either case are taken; "0g" stops after one digit, so the end check
    // refuses it.
    if (text.size() != 12)
        return std::nullopt;
    MacAddress mac{};
    for (std::size_t i = 0; i < mac.size(); ++i) {
        const char* first = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, mac[i], 16);
        if (error != std::errc{} || end != first + 2)
            return std::nullopt;
    }
    return mac;
}

std::optional<RequestDestination> DestinationOf(std::span<const std::uint8_t> request,
                                                std::string_view ip) {
    if (request.size() < kHeaderSize)
        return std::nullopt;
    // With no IP, only Search, IpChange and StopRegistration become broadcasts (true, 0); any
    // other command has no destination.
    if (ip.empty()) {
        const auto command = static_cast<Command>(GetU16(request, 12));
        if (command == Command::Search || command == Command::IpChange ||
            command == Command::StopRegistration)
            return RequestDestination{true, 0};
        return std::nullopt;
    }
    const auto value = ParseIpv4Strict(ip);
    if (!value || *value == 0 || *value == 0xFFFFFFFFu)
        return std::nullopt;
    return RequestDestination{false, *value};
}

std::string Ipv4Text(std::uint32_t value) {
    return std::to_string(value >> 24) + '.' + std::to_string((value >> 16) & 0xFF) + '.' +
           std::to_string((value >> 8) & 0xFF) + '.' + std::to_string(value & 0xFF);
}

std::uint32_t ParseIpv4Loose(std::string_view text) {
    if (std::count(text.begin(), text.end(), '.') != 3)
        return 0;
    std::uint32_t value = 0;
    std::size_t start = 0;
    for (int field = 0; field < 4; ++field) {
        const auto dot = text.find('.', start);
        const auto part =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        unsigned number = 0;
        std::from_chars(part.data(), part.data() + part.size(), number);
        value = (value << 8) | (number & 0xFF);
        start = dot + 1;
    }
    return value;
}

std::optional<std::uint32_t> ParseIpv4Strict(std::string_view text) {
    if (std::count(text.begin(), text.end(), '.') != 3)
        return std::nullopt;
    std::uint32_t value = 0;
    std::size_t start = 0;
    for (int field = 0; field < 4; ++field) {
        const auto dot = text.find('.', start);
        const auto part =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        unsigned number = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        if (part.empty() || part.size() > 3 || error != std::errc{} ||
            end != part.data() + part.size() || number > 255)
            return std::nullopt;
        value = (value << 8) | number;
        start = dot + 1;
    }
    return value;
}

} // namespace skyvane
