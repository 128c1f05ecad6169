/*
 * Tests BuildConnectionDiagram, which combines the records of a search with the station lists of
 * access points into a CP932 text tree grouped by main unit. The helpers build records and station
 * entries whose MACs differ only in the last byte, and expected texts of CRLF-ended lines. Each
 * table case runs its own station lists against the same seven search records. Both sides are
 * converted lossily to UTF-8 before comparing, so a failure prints readable text. An empty
 * expected text stands for the no-access-point message.
 */
#include "common/text/cp932.h"
#include "skyvane/operations/connection_diagram.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

// Only the last byte varies, so Mac(0xa1) prints as 0080451200a1 in the diagram lines.
MacAddress Mac(std::uint8_t last) {
    return {0x00, 0x80, 0x45, 0x12, 0x00, last};
}

DeviceRecord Device(int kind, std::uint8_t macLast, std::string ip, std::string name,
                    std::string mainUnit = {}, std::uint16_t bandFlags = 0) {
    DeviceRecord d;
    d.kind = kind;
    d.mac = MacText(Mac(macLast));
    // The second MAC defaults to the first; only the station in Devices() gets a different one.
    d.secondMac = d.mac;
    d.ip = std::move(ip);
    // Names are stored as Shift_JIS, the encoding the diagram is built and compared in.
    d.systemName = kit::Sjis(name);
    d.mainUnit = std::move(mainUnit);
    d.bandFlags = bandFlags;
    return d;
}

StationEntry Entry(char kind, std::uint8_t mac, std::uint8_t anchor) {
    // The kind character becomes the numeric kind, so '2', '3', 'A' and '7' select station,
    // terminal, handset and an unlisted kind.
    return {static_cast<std::uint16_t>(kind), Mac(mac), Mac(anchor)};
}

// The devices a search found: two access points of main unit MU01, one of no
// main unit, one without an address, a station that stands for terminal e1,
// a handset and a station reporting band flags.
std::vector<DeviceRecord> Devices() {
    DeviceRecord station = Device(kKindStation, 0xc1, "10.77.0.21", "");
    // Terminal e1 is this station's own second MAC, which is why the entry '3' e1 anchored to c1
    // draws no line.
    station.secondMac = MacText(Mac(0xe1));
    return {Device(kKindDualBandAccessPoint, 0xa1, "10.77.0.11", "AP-1", "MU01", 0x0700),
            Device(kKindAccessPoint, 0xa2, "10.77.0.12", "AP-2", "MU01"),
            Device(kKindAccessPoint, 0xa3, "10.77.0.13", "倉庫AP"),
            Device(kKindDualBandAccessPoint, 0xa4, "", "AP-4", "MU02"),
            station,
            Device(kKindHandset, 0xd1, "10.77.0.31", "TEL-1"),
            Device(kKindStation, 0xc2, "10.77.0.22", "ST-2", "", 0x0400)};
}

// Every line, the last included, ends in CRLF, as the diagram writes them.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Access point lines are indented four and carry address, MAC, system name and kind label.
const char* const kAp1 = "    +----<10.77.0.11>-<0080451200a1>-<AP-1>-<無線ｱｸｾｽﾎﾟｲﾝﾄ>";
const char* const kAp2 = "    +----<10.77.0.12>-<0080451200a2>-<AP-2>-<無線ｱｸｾｽﾎﾟｲﾝﾄ>";

TEST(ConnectionDiagram, DrawsEveryKindOfLineInItsPlace) {
    // Expected output lists f2, d9, d1 and then c1 with f1 below it, the reverse of arrival. f2
    // hangs directly on the access point and so gets the card label. d9 is absent from the search,
    // so it shows stars and the card label. c9 and f3 anchor to the unknown ee and are dropped. f4
    // anchors to d9, which is not a found station, and is also dropped. e1 is the station's own
    // MAC and c2 has kind '7', so neither draws a line.
    const StationList ap1{Mac(0xa1),
                          {Entry('2', 0xc1, 0xa1), Entry('A', 0xd1, 0xa1), Entry('A', 0xd9, 0xa1),
                           Entry('3', 0xf1, 0xc1), Entry('3', 0xf2, 0xa1), Entry('3', 0xe1, 0xc1),
                           Entry('2', 0xc9, 0xee), Entry('3', 0xf3, 0xee), Entry('3', 0xf4, 0xd9),
                           Entry('7', 0xc2, 0xa1)}};
    // c2 is in the search as a station with band flags, so under ap2 it draws as a station line.
    const StationList ap2{Mac(0xa2), {Entry('2', 0xc2, 0xa2)}};
    struct Case {
        const char* name;
        std::vector<StationList> lists;
        std::string expected;
    };
    // Each case names what it checks; the expected lines are joined with CRLF before comparing.
    const Case cases[] = {
        {"one access point: stations and handsets in reverse arrival under it, a terminal "
         "under a station indented twelve, under an access point as a card; unknown anchors, "
         "a station's own terminal and unknown kinds left out",
         {ap1},
         Lines({"<MU01>", kAp1, "        +----<***.***.***.***>-<0080451200f2>-<無線LANｶｰﾄﾞ等>",
                "        +----<***.***.***.***>-<0080451200d9>-<無線LANｶｰﾄﾞ等>",
                "        +----<10.77.0.31>-<0080451200d1>-<TEL-1>-<IPｺｰﾄﾞﾚｽ電話機>",
                "        +----<10.77.0.21>-<0080451200c1>-<ｼｽﾃﾑ名未設定>-<無線ｽﾃｰｼｮﾝ>",
                "            +----<***.***.***.***>-<0080451200f1>-<無線ｽﾃｰｼｮﾝ配下の端末>"})},
        {"two access points of one main unit: the later one first; a second reply of the "
         "first adds no line of its own",
         {StationList{Mac(0xa1), {}}, ap2, StationList{Mac(0xa1), {Entry('A', 0xd1, 0xa1)}}},
         Lines({"<MU01>", kAp2, "        +----<10.77.0.22>-<0080451200c2>-<ST-2>-<無線ｽﾃｰｼｮﾝ>",
                kAp1, "        +----<10.77.0.31>-<0080451200d1>-<TEL-1>-<IPｺｰﾄﾞﾚｽ電話機>"})},
        {"no main unit, no address; an access point missing from the search draws nothing",
         {StationList{Mac(0xa3), {Entry('A', 0xd1, 0xa3)}}, StationList{Mac(0xa4), {}},
          StationList{Mac(0xaf), {Entry('A', 0xd9, 0xaf)}}},
         Lines({"<主装置名未設定>", "    +----<10.77.0.13>-<0080451200a3>-<倉庫AP>-<無線ｱｸｾｽﾎﾟｲﾝﾄ>",
                "        +----<10.77.0.31>-<0080451200d1>-<TEL-1>-<IPｺｰﾄﾞﾚｽ電話機>", "<MU02>",
                "    +----<>-<0080451200a4>-<AP-4>-<無線ｱｸｾｽﾎﾟｲﾝﾄ>"})},
        {"no station lists", {}, ""},
        {"only access points the search did not find",
         {StationList{Mac(0xaf), {Entry('A', 0xd1, 0xaf)}}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty expected text means the diagram must equal the no-access-point message.
        const std::string expected =
            c.expected.empty() ? SkyvaneStrings().Text(msg::kNoAccessPoint) : kit::Sjis(c.expected);
        EXPECT_EQ(kit::Cp932ToUtf8Lossy(BuildConnectionDiagram(Devices(), c.lists)),
                  kit::Cp932ToUtf8Lossy(expected));
    }
    // The same message, checked once as literal text, so a wrong string id would also be caught.
    EXPECT_EQ(kit::Cp932ToUtf8Lossy(BuildConnectionDiagram(Devices(), {})),
              "無線ｱｸｾｽﾎﾟｲﾝﾄが見当たりません。ＩＰアドレスを確認してください。");
}

} // namespace
} // namespace skyvane
