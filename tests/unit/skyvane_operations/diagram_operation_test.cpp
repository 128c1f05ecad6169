/*
 * Tests DiagramOperation. It first broadcasts a search for 2 s. It then asks each access point of
 * the chosen band for its station list, one at a time, by unicast, waiting up to 2 s for each.
 * Fragment marks in the replies decide when the next access point is asked. When all have been
 * asked, the operation builds the connection diagram as its result text. DiagramRun adds a band
 * start, a fixed search window, a list of the non-search requests sent so far and the diagram in
 * UTF-8.
 */
#include "common/text/cp932.h"
#include "fake_port.h"
#include "reply_builder.h"
#include "skyvane/operations/diagram_operation.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

using testing::Converted;
using testing::RawDevice;
using testing::RawHeader;
using testing::RawSearchReply;

// Addresses are written as host-order 32-bit values.
constexpr std::uint32_t kAp1Ip = 0x0A4D000B; // 10.77.0.11
constexpr std::uint32_t kAp2Ip = 0x0A4D000C; // 10.77.0.12

RawDevice Device(std::uint8_t kind, std::uint8_t bands, std::uint8_t macLast, std::uint32_t ip,
                 std::string name) {
    RawDevice d;
    d.kind = kind;
    d.bands = bands;
    d.mac = {0x00, 0x80, 0x45, 0x12, 0x00, macLast};
    d.ip = ip;
    d.systemName = std::move(name);
    // Every device shares main unit MU01, so the diagram has a single group.
    d.mainUnit = "MU01";
    return d;
}

// A station-list reply of the access point ending in `apLast`, listing
// handsets ending in `first`.. anchored to it, as the access point sends it.
DiscoveryReply StationReply(std::uint8_t apLast, std::uint16_t fragment, std::uint32_t sender,
                            std::vector<std::uint8_t> handsets) {
    // 488-byte payload: access point MAC in bytes 0 to 5 and entry count in byte 7. 16-byte
    // entries start at byte 8, with kind at offset 1, MAC at 2 and anchor at 8. Handset MACs use
    // 0x13 in byte 3, so they print as 0080451300XX and match no searched device.
    Bytes payload(488, 0);
    const Bytes ap{0x00, 0x80, 0x45, 0x12, 0x00, apLast};
    std::copy(ap.begin(), ap.end(), payload.begin());
    payload[7] = static_cast<std::uint8_t>(handsets.size());
    for (std::size_t i = 0; i < handsets.size(); ++i) {
        auto* entry = &payload[8 + 16 * i];
        entry[1] = 'A';
        const Bytes mac{0x00, 0x80, 0x45, 0x13, 0x00, handsets[i]};
        std::copy(mac.begin(), mac.end(), entry + 2);
        std::copy(ap.begin(), ap.end(), entry + 8);
    }
    // The fragment word travels in the header and decides whether more replies of this access
    // point follow.
    Bytes datagram = RawHeader(0x0204, 488, fragment);
    datagram.insert(datagram.end(), payload.begin(), payload.end());
    return Converted(datagram, sender);
}

struct DiagramRun : testing::Driver<DiagramOperation> {
    void Start(int band) {
        MessageBlock block;
        block.code = code::kStartDiagram;
        block.request = DiagramRequest{band};
        start(block);
    }
    // The search window: a dual-band access point, an 802.11a one, an
    // 802.11b/g one, a station, a handset and a dual-band access point that
    // gives the broadcast address as its own (never asked) answer.
    void Search() {
        // With these kinds and band flags, band 1 asks AP-1 and AP-2 and band 2 asks only AP-1.
        // AP-3, the station, the handset and AP-4 with its broadcast address are never asked.
        datagram(Converted(RawSearchReply(Device('Q', 0x07, 0xa1, kAp1Ip, "AP-1"))));
        datagram(Converted(RawSearchReply(Device('1', 0x01, 0xa2, kAp2Ip, "AP-2"))));
        datagram(Converted(RawSearchReply(Device('1', 0x06, 0xa3, 0x0A4D000D, "AP-3"))));
        datagram(Converted(RawSearchReply(Device('2', 0x00, 0xc1, 0x0A4D0015, "ST-1"))));
        datagram(Converted(RawSearchReply(Device('A', 0x04, 0xd1, 0x0A4D001F, "TEL-1"))));
        datagram(Converted(RawSearchReply(Device('Q', 0x07, 0xa4, 0xFFFFFFFF, "AP-4"))));
        elapse(2000);
    }
    // Station-list requests sent so far: command word and destination.
    std::vector<std::pair<int, std::string>> Asked() const {
        std::vector<std::pair<int, std::string>> asked;
        for (const auto& [bytes, ip] : port.datagrams) {
            // The command word is big-endian in bytes 12 and 13; 0x0201 is the search, left out
            // here.
            const int command = (bytes[12] << 8) | bytes[13];
            if (command != 0x0201)
                asked.emplace_back(command, ip);
        }
        return asked;
    }
    std::string Diagram() const { return kit::Cp932ToUtf8Lossy(result().text); }
};

TEST(DiagramOperation, AsksTheAccessPointsOfTheBandOneAfterTheOther) {
    struct Case {
        int band;
        std::vector<std::pair<int, std::string>> asked;
    };
    const Case cases[] = {
        {1, {{0x0203, "10.77.0.11"}, {0x0203, "10.77.0.12"}}},
        {2, {{0x020E, "10.77.0.11"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        DiagramRun d;
        d.Start(c.band);
        ASSERT_EQ(d.port.datagrams.size(), 1U);
        EXPECT_EQ(d.port.datagrams[0].second, "") << "the search is a broadcast";
        d.Search();
        // Each access point that stays silent is passed over after 2 s.
        for (std::size_t i = 0; i < c.asked.size(); ++i) {
            EXPECT_EQ(d.Asked().size(), i + 1);
            d.elapse(2000);
        }
        EXPECT_EQ(d.Asked(), c.asked);
        ASSERT_TRUE(d.finished());
        EXPECT_TRUE(d.result().ok);
        // Silent access points still end in success, with the no-access-point text as the diagram.
        EXPECT_EQ(d.Diagram(), kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kNoAccessPoint)));
    }
}

TEST(DiagramOperation, FragmentMarksDecideWhenTheNextAccessPointIsAsked) {
    DiagramRun d;
    d.Start(1);
    d.Search();
    // The first reply comes 1500 ms into AP-1's wait and restarts it, so the further 1999 ms does
    // not end it.
    d.elapse(1500);
    d.datagram(StationReply(0xa1, 0x1001, kAp1Ip, {0x01})); // more to come: 2 s again
    d.elapse(1999);
    // A late last reply of another access point is kept but ends no wait.
    d.datagram(StationReply(0xa9, 0x0000, 0x0A4D0063, {0x09}));
    // 0x3002 ends AP-1's wait and the next one is asked at once, while 0x1001 and 0x1000 keep
    // waiting. 0x0fff, below 0x1000, also ends the wait.
    d.datagram(StationReply(0xa1, 0x3002, kAp1Ip, {0x02})); // its last
    EXPECT_EQ(d.Asked().size(), 2U);
    d.datagram(StationReply(0xa2, 0x0fff, kAp2Ip, {0x03})); // below 0x1000: last
    ASSERT_TRUE(d.finished());
    // AP-2 comes first, AP-1's handsets come in reverse arrival, and the list of unsearched a9
    // draws nothing.
    EXPECT_EQ(d.Diagram(), "<MU01>\r\n"
                           "    +----<10.77.0.12>-<0080451200a2>-<AP-2>-<無線ｱｸｾｽﾎﾟｲﾝﾄ>\r\n"
                           "        +----<***.***.***.***>-<008045130003>-<無線LANｶｰﾄﾞ等>\r\n"
                           "    +----<10.77.0.11>-<0080451200a1>-<AP-1>-<無線ｱｸｾｽﾎﾟｲﾝﾄ>\r\n"
                           "        +----<***.***.***.***>-<008045130002>-<無線LANｶｰﾄﾞ等>\r\n"
                           "        +----<***.***.***.***>-<008045130001>-<無線LANｶｰﾄﾞ等>\r\n");
}

TEST(DiagramOperation, KeepsAtMostOneHundredStationLists) {
    DiagramRun d;
    d.Start(2);
    d.Search();
    // 150 replies each carry one handset and keep the wait open with 0x1000; the final 2000 ms
    // ends it, and band 2 has no other access point.
    for (int i = 0; i < 150; ++i)
        d.datagram(StationReply(0xa1, 0x1000, kAp1Ip, {static_cast<std::uint8_t>(i)}));
    d.elapse(2000);
    ASSERT_TRUE(d.finished());
    const std::string diagram = d.Diagram();
    std::size_t handsets = 0;
    // The prefix 008045130 matches only the handset MACs, never the access points' 0080451200XX.
    for (auto at = diagram.find("008045130"); at != std::string::npos;
         at = diagram.find("008045130", at + 1))
        ++handsets;
    EXPECT_EQ(handsets, 100U);
}

TEST(DiagramOperation, Failures) {
    struct Case {
        const char* name;
        bool openOk;
        bool searchAnswered;
        long long cancelAfter; // -1: no cancel
        int message;
    };
    // A cancel at 1000 ms falls within the search window; one at 3000 ms falls within AP-1's 2 s
    // wait, which follows the search.
    const Case cases[] = {
        {"socket cannot be opened", false, true, -1, msg::kNetworkFailed},
        {"no access point answers the search", true, false, -1, msg::kCheckConnection},
        {"cancel while searching", true, false, 1000, msg::kCancelled},
        {"cancel while collecting", true, true, 3000, msg::kCancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiagramRun d;
        d.port.openOk = c.openOk;
        d.Start(1);
        // When the socket fails to open, the start has already finished, so no reply is fed.
        if (c.searchAnswered && !d.finished())
            d.datagram(Converted(RawSearchReply(Device('Q', 0x07, 0xa1, kAp1Ip, "AP-1"))));
        if (c.cancelAfter >= 0) {
            d.elapse(c.cancelAfter);
            d.cancel();
        } else {
            d.elapse(2000);
        }
        ASSERT_TRUE(d.finished());
        EXPECT_FALSE(d.result().ok);
        EXPECT_EQ(d.result().messageId, c.message);
    }
}

} // namespace
} // namespace skyvane
