/*
 * Checks the discovery codec against bytes written out by hand: request builders and DestinationOf
 * on the sending side, ConvertReply and the per-command readers on the receiving side, then
 * ToDeviceRecord and the address text helpers. Replies come from reply_builder and go through
 * Converted, so each reader only sees what ConvertReply accepted and rewrote. Multi-byte words are
 * big-endian on the wire. The CP932 header supplies kit::Sjis for the one non-ASCII kind text.
 */
#include "common/text/cp932.h"
#include "reply_builder.h"
#include "skyvane/protocol/device_record.h"
#include "skyvane/protocol/discovery_codec.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

using testing::Raw;
using testing::RawDevice;
using testing::RawHeader;
using testing::RawSearchReply;

// Takes the first vector by value and appends to that copy, so both inputs stay as they were.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(DiscoveryRequests, AreBuiltByteForByte) {
    const MacAddress mac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    Bytes longText(40, 'x');
    struct Case {
        const char* name;
        Bytes built;
        Bytes expected;
    } cases[] = {
        {"search", BuildSearchRequest(), Concat(RawHeader(0x0201, 4), Bytes(4, 0))},
        {"station list a", BuildStationListRequest(Band::A), RawHeader(0x0203, 0)},
        {"station list bg", BuildStationListRequest(Band::BG), RawHeader(0x020E, 0)},
        {"ip change", BuildIpChangeRequest(mac, 2, 0xC0A80105, 0xFFFFFF00, 0xC0A80101),
         Concat(RawHeader(0x0205, 20), {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0,   2,   192, 168,
                                        1,    5,    255,  255,  255,  0,    192, 168, 1,   1})},
        {"stop registration", BuildStopRegistrationRequest(mac),
         Concat(RawHeader(0x0207, 8), {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0})},
    };
    // Search carries four zero bytes, and the two station-list requests differ only in command. IP
    // change is MAC, a 2-byte word, then address, mask and gateway high byte first, so 0xC0A80105
    // gives 192 168 1 5. Stop registration is the MAC plus two zero bytes.
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.name;

    // Five 32-byte text fields; a text of 32 bytes or more loses its terminator.
    const Bytes trigger = BuildFirmwareTrigger(
        {"10.0.0.1", "ftpuser", std::string(40, 'p'), "/img", std::string(32, 'f')});
    // 16 header bytes plus five 32-byte fields.
    ASSERT_EQ(trigger.size(), 16u + 160u);
    EXPECT_EQ(Bytes(trigger.begin(), trigger.begin() + 16), RawHeader(0x020A, 160));
    // The first field holds eight characters and a NUL at offset 24; the rest of the field stays
    // zero up to offset 47.
    EXPECT_EQ(std::string(trigger.begin() + 16, trigger.begin() + 25),
              std::string("10.0.0.1\0", 9));
    EXPECT_EQ(trigger[16 + 31], 0);
    // The third field starts at 16 + 2 * 32 = 80 and holds only the first 32 of the 40 characters,
    // with no terminator.
    EXPECT_EQ(std::string(trigger.begin() + 80, trigger.begin() + 112), std::string(32, 'p'));
    // The fifth field starts at 144 and is filled exactly by its 32 characters, again with no NUL.
    EXPECT_EQ(std::string(trigger.begin() + 144, trigger.begin() + 176), std::string(32, 'f'));
}

// Only search, IP change and stop-registration may go to the broadcast
// address; a request for one device needs a usable device address.
TEST(DiscoveryRequests, OnlyBroadcastsByDesignGoToTheBroadcastAddress) {
    const MacAddress mac{};
    const std::optional<RequestDestination> broadcast = RequestDestination{true, 0};
    const std::optional<RequestDestination> device = RequestDestination{false, 0x0A4D0016};
    const std::optional<RequestDestination> refused;
    struct Case {
        const char* name;
        Bytes request;
        const char* ip;
        std::optional<RequestDestination> expected;
    } cases[] = {
        {"search", BuildSearchRequest(), "", broadcast},
        {"ip change", BuildIpChangeRequest(mac, 1, 0, 0, 0), "", broadcast},
        {"stop registration", BuildStopRegistrationRequest(mac), "", broadcast},
        {"firmware", BuildFirmwareTrigger({}), "10.77.0.22", device},
        {"firmware, no address", BuildFirmwareTrigger({}), "", refused},
        {"station list a, no address", BuildStationListRequest(Band::A), "", refused},
        {"station list bg, no address", BuildStationListRequest(Band::BG), "", refused},
        {"station list, three fields", BuildStationListRequest(Band::A), "10.77.0", refused},
        {"firmware, not a number", BuildFirmwareTrigger({}), "10.77.0.x", refused},
        {"firmware, padded", BuildFirmwareTrigger({}), " 10.77.0.22", refused},
        {"firmware, broadcast address", BuildFirmwareTrigger({}), "255.255.255.255", refused},
        {"firmware, no host", BuildFirmwareTrigger({}), "0.0.0.0", refused},
        {"no header", Bytes{'W', 'L', 'A', 'N'}, "", refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DestinationOf(c.request, c.ip), c.expected) << c.name;
}

TEST(DiscoveryReplies, HeaderAndLengthChecks) {
    Bytes good = Raw(0x0206, {0, 1, 0, 0});
    const Bytes search = RawSearchReply({});
    // RawHeader's fixed bytes 4 to 7 are 0, 4, 1, 0; word A is altered through byte 5 and word B
    // through byte 6.
    auto badMagic = good;
    badMagic[0] = 'X';
    auto badWordA = good;
    badWordA[5] = 5;
    auto badWordB = good;
    badWordB[6] = 2;
    struct Case {
        const char* name;
        Bytes datagram;
        bool accepted;
    } cases[] = {
        {"good ip change reply", good, true},
        {"wrong magic", badMagic, false},
        {"wrong word A", badWordA, false},
        {"wrong word B", badWordB, false},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 15), false},
        {"search reply short by one", Bytes(search.begin(), search.end() - 1), false},
        {"ip change reply short", Raw(0x0206, {0, 1}), false},
        {"firmware status short", Raw(0x020B, {0, 1, 0, 1}), false},
        {"registration report short", Raw(0x0209, Bytes(19, 0)), false},
        {"station list without count", Raw(0x0204, Bytes(7, 0)), false},
        {"unknown command passes as it is", Raw(0x0777, {1, 2, 3}), true},
        {"header alone of unknown command", RawHeader(0x0201, 4), true},
    };
    for (const auto& c : cases) {
        // Minimum payloads shown here: 4 for IP change, more than 4 for firmware status, 20 for a
        // registration report, 8 for a station list and the full 212 for a search reply. An
        // unknown command passes with any payload, and 0x0201 is accepted with no payload even
        // though its length field says 4.
        EXPECT_EQ(ConvertReply(c.datagram).has_value(), c.accepted) << c.name;
    }
    const auto unknown = ConvertReply(Raw(0x0777, {1, 2, 3}));
    // The payload is everything after the 16-byte header, unchanged for a command the codec does
    // not know.
    EXPECT_EQ(unknown->payload, (Bytes{1, 2, 3}));
}

TEST(DiscoveryReplies, WordsAreConverted) {
    const auto ip = testing::Converted(Raw(0x0206, {0, 1, 0x12, 0x34}));
    // Result comes from bytes 0-1 and extra from bytes 2-3, both read high byte first: 0x12, 0x34
    // gives 0x1234.
    EXPECT_EQ(ReadIpChangeResult(ip).result, 1);
    EXPECT_EQ(ReadIpChangeResult(ip).extra, 0x1234);
    const auto fw = testing::Converted(Raw(0x020B, {0, 2, 0, 0, 0x02, 0x01}));
    EXPECT_EQ(ReadFirmwareStatus(fw).phase, 2);
    EXPECT_EQ(ReadFirmwareStatus(fw).status, 0);
    // Phase and status come from bytes 0-1 and 2-3; detail comes from bytes 4-5, where 0x02 then
    // 0x01 gives 0x0201.
    EXPECT_EQ(ReadFirmwareStatus(fw).detail, 0x0201);

    // The alternative station-list command is handled as 0x0204; a count above
    // the entries that arrived is capped to them.
    Bytes list(8 + 16 * 2, 0);
    // A count of 5 in big-endian bytes 6-7, but only (40 - 8) / 16 = 2 entries arrive.
    list[7] = 5;
    list[8] = 0;
    // The first entry's kind word is 0x00 then '2' on the wire.
    list[9] = '2';
    const auto stations = testing::Converted(Raw(0x020F, list));
    EXPECT_TRUE(stations.Is(Command::StationListReply));
    // The converted payload holds these words low byte first: the count reads back as 2 from bytes
    // 6-7, and the kind word's '2' has moved to byte 8.
    EXPECT_EQ(stations.payload[6] | (stations.payload[7] << 8), 2);
    EXPECT_EQ(stations.payload[8], '2');
}

TEST(DiscoveryReplies, StationListsAndRegistrationReports) {
    // Two entries as a device sends them: kind word, own MAC, anchor MAC.
    Bytes list{0x00, 0x80, 0x45, 0x12, 0x00, 0xa1, 0x00, 0x02};
    for (const Bytes& entry :
         {Bytes{0x00, 'A', 1, 2, 3, 4, 5, 6, 0, 0x80, 0x45, 0x12, 0, 0xa1, 0, 0},
          Bytes{0x00, '3', 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 0, 0}})
        list.insert(list.end(), entry.begin(), entry.end());
    const StationList read = ReadStationList(testing::Converted(Raw(0x0204, list)));
    const StationList expected{{0x00, 0x80, 0x45, 0x12, 0x00, 0xa1},
                               {{'A', {1, 2, 3, 4, 5, 6}, {0, 0x80, 0x45, 0x12, 0, 0xa1}},
                                {'3', {7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6}}}};
    // The kind is the second byte of the wire word, so 0x00 then 'A' yields 'A'.
    EXPECT_EQ(read, expected);

    struct Mark {
        std::uint16_t fragment;
        bool last;
    } marks[] = {{0x0000, true}, {0x0fff, true}, {0x1000, false}, {0x2001, false},
                 {0x3000, true}, {0x3fff, true}, {0x4000, false}, {0xf003, false}};
    // In these cases a fragment marks the last reply when its top four bits are 0 or 3, whatever
    // the low twelve bits hold.
    for (const auto& m : marks)
        EXPECT_EQ(IsLastStationListReply(m.fragment), m.last) << std::hex << m.fragment;

    // A 20-byte report holding 0x10 to 0x1b in bytes 6 to 17; deviceA is read from bytes 6-11 and
    // deviceB from bytes 12-17.
    Bytes report(20, 0);
    for (std::uint8_t i = 0; i < 12; ++i)
        report[6 + i] = static_cast<std::uint8_t>(0x10 + i);
    const RegistrationReport devices =
        ReadRegistrationReport(testing::Converted(Raw(0x0209, report)));
    EXPECT_EQ(devices.deviceA, (MacAddress{0x10, 0x11, 0x12, 0x13, 0x14, 0x15}));
    EXPECT_EQ(devices.deviceB, (MacAddress{0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b}));
}

TEST(DeviceRecords, ConvertEveryField) {
    RawDevice ap;
    // A default RawDevice: kind '1', bands 0x01 and signal word 0x1617.
    const DeviceRecord record = ToDeviceRecord(testing::Converted(RawSearchReply(ap)));
    const DeviceRecord expected{
        kKindAccessPoint, "00804512abcd", "0",    "192.168.10.2", "255.255.255.0", "192.168.10.1",
        "AP-OFFICE",      "ssid-a",       "",     "MU01",         "secret",        "admin",
        kSignalLevel0,    "2.10",         0x0100, "00804512ef01"};
    // MACs come out as lowercase hex, addresses dotted and scrambled fields in clear text. The b/g
    // SSID stays empty for this single-band device although the raw reply carries one, and band
    // byte 0x01 becomes flags 0x0100.
    EXPECT_EQ(record, expected);
}

TEST(DeviceRecords, KindsBandsSignalsAndEmptyFields) {
    struct Case {
        const char* name;
        RawDevice device;
        int kind;
        std::string ssidA, ssidBG;
        int signal;
    };
    RawDevice dual;
    dual.kind = 'Q';
    dual.bands = 0x07;
    RawDevice handset;
    handset.kind = 'A';
    handset.signalWord = 0x1620;
    RawDevice station;
    station.kind = '2';
    station.signalWord = 0x1616;
    station.ssid = "";
    RawDevice other;
    other.kind = 'Z';
    other.signalWord = 0x1612;
    // A handset's one SSID is reported as the b/g SSID. The empty station SSID leaves its field
    // all zero, so both SSIDs come back empty.
    const Case cases[] = {
        {"dual band access point", dual, kKindDualBandAccessPoint, "ssid-a", "ssid-bg", 4},
        {"handset: its SSID is the b/g one", handset, kKindHandset, "", "ssid-a",
         kSignalOutOfRange},
        {"station, no signal, SSID starting with 0", station, kKindStation, "", "", kSignalNone},
        {"unknown kind", other, kKindOther, "ssid-a", "", 7},
    };
    for (const auto& c : cases) {
        const auto r = ToDeviceRecord(testing::Converted(RawSearchReply(c.device)));
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.ssidA, c.ssidA) << c.name;
        EXPECT_EQ(r.ssidBG, c.ssidBG) << c.name;
        EXPECT_EQ(r.signal, c.signal) << c.name;
    }
    // Each set flag shows its letter in its own place and a space otherwise: 0x07 from the reply
    // gives "abg", and 0x0200 gives " b ".
    EXPECT_EQ(BandLetters(ToDeviceRecord(testing::Converted(RawSearchReply(dual))).bandFlags),
              "abg");
    EXPECT_EQ(BandLetters(0x0200), " b ");
    // KindTableText returns CP932 bytes, so the expected literal goes through kit::Sjis before
    // comparing.
    EXPECT_EQ(KindTableText(kSignalOutOfRange), kit::Sjis("圏外"));
    EXPECT_EQ(KindTableText(kKindHandset), "IPCL");

    // Zero addresses show empty; full-width fields are cut at their size.
    RawDevice zero;
    // Address 0 prints as an empty string rather than as dotted zeros.
    zero.ip = 0;
    zero.dhcp = 1;
    zero.systemName = std::string(32, 'n');
    zero.password = std::string(32, 'p');
    zero.version = std::string(8, 'v');
    const auto r = ToDeviceRecord(testing::Converted(RawSearchReply(zero)));
    EXPECT_EQ(r.ip, "");
    EXPECT_EQ(r.dhcp, "1");
    // Fields filled to their full width, with no terminator, come back whole: 32 bytes for name
    // and password, 8 for version.
    EXPECT_EQ(r.systemName, std::string(32, 'n'));
    EXPECT_EQ(r.password, std::string(32, 'p'));
    EXPECT_EQ(r.version, std::string(8, 'v'));
}

TEST(AddressTexts, ParseAndPrint) {
    // Exactly 12 hex digits are needed and uppercase is accepted; 11 digits or a non-hex letter
    // give no value.
    EXPECT_EQ(ParseMacText("0080451234AB"), (MacAddress{0x00, 0x80, 0x45, 0x12, 0x34, 0xab}));
    EXPECT_FALSE(ParseMacText("0080451234A"));
    EXPECT_FALSE(ParseMacText("0080451234AG"));
    EXPECT_EQ(ParseIpv4Loose("192.168.1.5"), 0xC0A80105u);
    // The loose parser returns 0 for a malformed address instead of failing. The strict one
    // returns no value for parts above 255, empty parts or trailing letters.
    EXPECT_EQ(ParseIpv4Loose("192.168.1"), 0u);
    EXPECT_EQ(ParseIpv4Strict("10.0.0.255"), 0x0A0000FFu);
    EXPECT_FALSE(ParseIpv4Strict("10.0.0.256"));
    EXPECT_FALSE(ParseIpv4Strict("10.0..1"));
    EXPECT_FALSE(ParseIpv4Strict("10.0.0.1a"));
    EXPECT_EQ(Ipv4Text(0x0A000001), "10.0.0.1");
}

} // namespace
} // namespace skyvane
