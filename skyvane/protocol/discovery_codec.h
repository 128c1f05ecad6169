#pragma once

// The device discovery datagram protocol: a 16-byte big-endian header with the
// magic "WLAN", then a payload selected by the command word. Requests are built
// byte for byte here; replies are checked and their known words byte-swapped
// (to the little-endian order of the PCs the kit runs on) before any operation
// sees them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

using Bytes = std::vector<std::uint8_t>;
using MacAddress = std::array<std::uint8_t, 6>;

inline constexpr std::size_t kHeaderSize = 16;
// The largest datagram read or handed on; longer ones are cut to this size.
inline constexpr std::size_t kMaxDatagramSize = 512;
inline constexpr int kDefaultDiscoveryPort = 60060;

// Every command word of the protocol, listed once.
enum class Command : std::uint16_t {
    Search = 0x0201,
    SearchReply = 0x0202,
    StationListA = 0x0203,
    StationListReply = 0x0204,
    IpChange = 0x0205,
    IpChangeReply = 0x0206,
    StopRegistration = 0x0207,
    RegistrationStopped = 0x0208,
    RegistrationReport = 0x0209,
    FirmwareTrigger = 0x020A,
    FirmwareStatus = 0x020B,
    StationListBG = 0x020E,
    StationListReplyAlt = 0x020F,
};

// Payload sizes that the conversion needs before it reads a field.
inline constexpr std::size_t kSearchReplySize = 212;
inline constexpr std::size_t kStationListReplySize = 488;
inline constexpr std::size_t kIpChangeReplySize = 4;
inline constexpr std::size_t kRegistrationReportSize = 20;
inline constexpr std::size_t kFirmwareStatusSize = 6;
inline constexpr std::size_t kFirmwareTextSize = 32;
inline constexpr std::size_t kMaxStationEntries = 30;

enum class Band { A, BG };

// Requests. Each returns the whole datagram ready for one send.
Bytes BuildSearchRequest();
Bytes BuildStationListRequest(Band band);
// dhcp: 1 = on, 2 = off. Addresses are host-order values.
Bytes BuildIpChangeRequest(const MacAddress& mac, std::uint16_t dhcp, std::uint32_t ip,
                           std::uint32_t mask, std::uint32_t gateway);
Bytes BuildStopRegistrationRequest(const MacAddress& mac);
struct FirmwareTexts {
    std::string server, user, password, imagePath, fileName; // CP932
};
Bytes BuildFirmwareTrigger(const FirmwareTexts& texts);

// Where a request may go. Search, IP change and stop-registration are
// broadcasts by design: without an address they go to 255.255.255.255. Every
// other request is meant for one device and needs its dotted IPv4 address;
// 0.0.0.0 and 255.255.255.255 name no device.
struct RequestDestination {
    bool broadcast = false;
    std::uint32_t ip = 0; // host order; 0 for a broadcast

    bool operator==(const RequestDestination&) const = default;
};
// std::nullopt: the request must not be sent (no usable address, or not a
// request of this protocol).
std::optional<RequestDestination> DestinationOf(std::span<const std::uint8_t> request,
                                                std::string_view ip);

// A received datagram after the header check and the conversion of its
// command's fields (multi-byte words read back little-endian). The payload
// holds at most 496 bytes.
struct DiscoveryReply {
    std::uint16_t wordC = 0;
    std::uint16_t fragmentMark = 0;
    std::uint16_t command = 0;
    std::uint16_t payloadLength = 0; // as the header states it
    Bytes payload;                   // converted; as many bytes as arrived
    std::uint32_t senderIp = 0;      // host order; 0 when unknown

    bool operator==(const DiscoveryReply&) const = default;
    bool Is(Command c) const { return command == static_cast<std::uint16_t>(c); }
};

// Checks the header (magic, word A = 4, word B = 0x0100) and converts a
// known reply. A wrong header, or a known reply whose payload is shorter than
// its fields, gives std::nullopt; other commands pass with the payload as it is.
std::optional<DiscoveryReply> ConvertReply(std::span<const std::uint8_t> datagram,
                                           std::uint32_t senderIp = 0);

// Typed views of converted replies (the reply must have the matching command).
struct IpChangeResult {
    std::uint16_t result = 0; // 1 = accepted
    std::uint16_t extra = 0;
};
IpChangeResult ReadIpChangeResult(const DiscoveryReply& reply);

struct FirmwareStatus {
    std::uint16_t phase = 0;  // 1 download accepted, 2 download finished
    std::uint16_t status = 0; // 1 success
    std::uint16_t detail = 0;
};
FirmwareStatus ReadFirmwareStatus(const DiscoveryReply& reply);

// The MAC address field of a search reply.
MacAddress SearchReplyMac(const DiscoveryReply& reply);

// A station-list reply (0x0204, 0x020F arrives as 0x0204): the access point
// that answers and the devices it lists, as many as arrived (at most 30).
struct StationEntry {
    // Entry kinds: '2' wireless station, 'A' IP cordless handset, '3' a
    // terminal behind a station.
    static constexpr std::uint16_t kStation = '2';
    static constexpr std::uint16_t kHandset = 'A';
    static constexpr std::uint16_t kTerminal = '3';

    std::uint16_t kind = 0;
    MacAddress mac{};
    MacAddress anchor{}; // the device the entry is attached to

    bool operator==(const StationEntry&) const = default;
};
struct StationList {
    MacAddress accessPoint{};
    std::vector<StationEntry> entries;

    bool operator==(const StationList&) const = default;
};
StationList ReadStationList(const DiscoveryReply& reply);
// An access point's station list may come in several replies; a fragment
// mark below 0x1000, or with 3 in its top four bits, marks the last one.
bool IsLastStationListReply(std::uint16_t fragmentMark);
// A registration report (0x0209): the two devices that registered.
struct RegistrationReport {
    MacAddress deviceA{};
    MacAddress deviceB{};
};
RegistrationReport ReadRegistrationReport(const DiscoveryReply& reply);

// Helpers on addresses, in the product's text forms.
std::string MacText(const MacAddress& mac); // 12 lowercase hex digits
// 12 hexadecimal digits (either case) to bytes; std::nullopt otherwise.
std::optional<MacAddress> ParseMacText(std::string_view text);
// "%d.%d.%d.%d" of a host-order value.
std::string Ipv4Text(std::uint32_t value);
// Dotted text to a host-order value: a text without exactly three dots gives 0,
// each field is read as a decimal number (as the device requests did).
std::uint32_t ParseIpv4Loose(std::string_view text);
// Strict dotted-quad check: four decimal fields 0..255.
std::optional<std::uint32_t> ParseIpv4Strict(std::string_view text);

} // namespace skyvane
