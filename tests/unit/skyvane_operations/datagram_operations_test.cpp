/*
 * Tests the three datagram operations: search, IP change and firmware update. Each runs through a
 * Driver that feeds start blocks, converted replies, elapsed milliseconds and cancels. The Driver
 * records each sent datagram with its destination, where an empty destination means broadcast, and
 * each posted result. Search collects replies for 2000 ms, one record per MAC. IP change sends its
 * request, waits for the answer, waits 25 s for the restart, then searches in 2 s windows until
 * the device reappears. Firmware update sends a trigger to the device's address and follows its
 * phase reports. Every failure is reported by message id.
 */
#include "fake_port.h"
#include "reply_builder.h"
#include "skyvane/operations/firmware_update_operation.h"
#include "skyvane/operations/ip_change_operation.h"
#include "skyvane/operations/search_operation.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

using testing::Converted;
using testing::Driver;
using testing::Raw;
using testing::RawDevice;
using testing::RawSearchReply;

// RawDevice keeps its default fields apart from the last MAC byte and the name; its default fifth
// byte makes the MACs print as 00804512abXX.
DiscoveryReply DeviceReply(std::uint8_t lastMacByte, const std::string& name = "dev") {
    RawDevice d;
    d.mac[5] = lastMacByte;
    d.systemName = name;
    return Converted(RawSearchReply(d));
}

// The request defaults to empty, which is what a search start sends.
MessageBlock Request(std::uint32_t code, decltype(MessageBlock::request) request = {}) {
    MessageBlock block;
    block.code = code;
    block.request = std::move(request);
    return block;
}

// ---- Search -------------------------------------------------------------

TEST(SearchOperation, CollectsForTwoSecondsOneRecordPerMac) {
    Driver<SearchOperation> d;
    d.start(Request(code::kStartSearch));
    ASSERT_EQ(d.port.datagrams.size(), 1u);
    EXPECT_EQ(d.port.datagrams[0].first, BuildSearchRequest());
    EXPECT_EQ(d.port.datagrams[0].second, ""); // broadcast
    d.datagram(DeviceReply(1, "first"));
    d.datagram(DeviceReply(2));
    // Command 0x0206 answers an IP change; the search must skip it.
    d.datagram(Converted(Raw(0x0206, {0, 1, 0, 0}))); // not a search reply
    // A second reply from MAC 1 replaces the first record in place, not appended.
    d.datagram(DeviceReply(1, "latest"));
    d.start(Request(code::kStartSearch)); // a repeated start changes nothing
    // 1999 ms leaves the window open; the next 1 ms reaches exactly 2000 and ends it.
    d.elapse(1999);
    EXPECT_FALSE(d.finished());
    d.elapse(1);
    ASSERT_TRUE(d.finished());
    const auto& result = d.result();
    EXPECT_EQ(result.code, 0x10000201u);
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(result.devices.size(), 2u);
    EXPECT_EQ(result.devices[0].systemName, "latest"); // same place, latest data
    // Still one datagram: the repeated start sent no second broadcast.
    EXPECT_EQ(d.port.datagrams.size(), 1u);
}

TEST(SearchOperation, EdgeCases) {
    { // No reply: success with count 0.
        Driver<SearchOperation> d;
        d.start(Request(code::kStartSearch));
        d.elapse(2000);
        EXPECT_TRUE(d.result().ok);
        EXPECT_TRUE(d.result().devices.empty());
    }
    { // 150 devices: the first 100 are kept.
        Driver<SearchOperation> d;
        d.start(Request(code::kStartSearch));
        // MACs 0x00 to 0x95 arrive; the first 100 are kept, so the last kept is 0x63 (i = 99).
        for (int i = 0; i < 150; ++i)
            d.datagram(DeviceReply(static_cast<std::uint8_t>(i)));
        d.elapse(2000);
        ASSERT_EQ(d.result().devices.size(), 100u);
        EXPECT_EQ(d.result().devices.back().mac, "00804512ab63");
    }
    struct Failure {
        const char* name;
        bool openOk, sendOk, cancel;
        int message;
    } failures[] = {
        {"socket cannot open", false, true, false, msg::kNetworkFailed},
        {"broadcast fails", true, false, false, msg::kNetworkFailed},
        {"cancel while collecting", true, true, true, msg::kCancelled},
    };
    for (const auto& f : failures) {
        Driver<SearchOperation> d;
        d.port.openOk = f.openOk;
        d.port.sendOk = f.sendOk;
        d.start(Request(code::kStartSearch));
        if (f.cancel)
            d.cancel();
        ASSERT_TRUE(d.finished()) << f.name;
        EXPECT_FALSE(d.result().ok) << f.name;
        EXPECT_EQ(d.result().messageId, f.message) << f.name;
        // A period of 0 shows that no timer is left running after the failure.
        EXPECT_EQ(d.port.period, 0) << f.name;
    }
}

// ---- IP change ----------------------------------------------------------

IpChangeRequest Change(std::string dhcp, std::string ip, std::string mask = "255.255.255.0") {
    // The MAC is upper-case text; the fields are DHCP choice, address, mask and gateway.
    return {"00804512AB07", std::move(dhcp), std::move(ip), std::move(mask), "192.168.1.1"};
}

DiscoveryReply Accept(std::uint16_t result) {
    // The result word sits in byte 1; 1 is acceptance, and the failures use 2 as a refusal.
    return Converted(Raw(0x0206, {0, static_cast<std::uint8_t>(result), 0, 0}));
}

TEST(IpChangeOperation, ChangesRestartsAndConfirms) {
    Driver<IpChangeOperation> d;
    d.start(Request(code::kStartIpChange, Change("2", "192.168.1.20")));
    ASSERT_EQ(d.port.datagrams.size(), 1u);
    const MacAddress mac{0x00, 0x80, 0x45, 0x12, 0xab, 0x07};
    EXPECT_EQ(d.port.datagrams[0].first,
              BuildIpChangeRequest(mac, 2, 0xC0A80114, 0xFFFFFF00, 0xC0A80101));
    EXPECT_EQ(d.port.datagrams[0].second, "");
    d.datagram(Accept(1));
    // Acceptance posts progress text 138 and starts the restart wait.
    EXPECT_EQ(d.port.progressTexts(), std::vector<std::string>{SkyvaneStrings().Text(138)});
    EXPECT_EQ(d.state(), IpChangeOperation::kRestarting);
    d.datagram(DeviceReply(7)); // still restarting: not yet looked for
    // At 25000 ms the restart wait ends and the first search is broadcast.
    d.elapse(25000);
    EXPECT_EQ(d.state(), IpChangeOperation::kConfirming);
    EXPECT_EQ(d.port.datagrams.back().first, BuildSearchRequest());
    d.datagram(DeviceReply(8)); // another device
    // The window closes without the device, so a second search goes out; that makes three
    // datagrams in all.
    d.elapse(2000);             // a second window
    d.datagram(DeviceReply(7));
    ASSERT_TRUE(d.finished());
    EXPECT_TRUE(d.result().ok);
    EXPECT_EQ(d.result().code, 0x10000202u);
    // The result text gives the MAC in lower case, unlike the request.
    EXPECT_EQ(d.result().text, "00804512ab07");
    EXPECT_EQ(d.port.datagrams.size(), 3u);
}

TEST(IpChangeOperation, Failures) {
    struct Case {
        const char* name;
        IpChangeRequest request;
        int acceptWord;   // -1: no answer
        long long waitMs; // time after the answer
        bool cancelAtEnd;
        int message;
        std::size_t searches;
    } cases[] = {
        {"host part all zeros", Change("2", "192.168.1.0"), -1, 0, false, 110, 0},
        {"host part all ones", Change("2", "192.168.1.255"), -1, 0, false, 110, 0},
        {"bad MAC text", {"00804512AB", "1", "", "", ""}, -1, 0, false, 110, 0},
        {"device refuses", Change("2", "192.168.1.20"), 2, 0, false, 110, 0},
        {"no answer", Change("2", "192.168.1.20"), -1, 2000, false, 106, 0},
        {"never seen again: eight windows", Change("2", "192.168.1.20"), 1, 25000 + 8 * 2000, false,
         111, 8},
        {"cancel during the restart wait", Change("2", "192.168.1.20"), 1, 24000, true, 118, 0},
        {"cancel while confirming", Change("2", "192.168.1.20"), 1, 27000, true, 118, 2},
        {"cancel awaiting the answer", Change("1", "0.0.0.0"), -1, 1000, true, 118, 0},
    };
    for (const auto& c : cases) {
        Driver<IpChangeOperation> d;
        d.start(Request(code::kStartIpChange, c.request));
        if (c.acceptWord >= 0)
            d.datagram(Accept(static_cast<std::uint16_t>(c.acceptWord)));
        d.elapse(c.waitMs);
        if (c.cancelAtEnd) {
            EXPECT_FALSE(d.finished()) << c.name;
            d.cancel();
        }
        ASSERT_TRUE(d.finished()) << c.name;
        EXPECT_FALSE(d.result().ok) << c.name;
        EXPECT_EQ(d.result().messageId, c.message) << c.name;
        std::size_t searches = 0;
        // A datagram counts as a search only when its bytes equal a search request exactly.
        for (const auto& [bytes, ip] : d.port.datagrams)
            searches += bytes == BuildSearchRequest();
        EXPECT_EQ(searches, c.searches) << c.name;
    }
}

TEST(IpChangeOperation, DhcpIgnoresTheAddresses) {
    Driver<IpChangeOperation> d;
    d.start(Request(code::kStartIpChange, Change("1", "", "")));
    ASSERT_EQ(d.port.datagrams.size(), 1u);
    // The 16-byte header comes first; with DHCP chosen, empty address and mask pass validation and
    // the request is still sent.
    EXPECT_EQ(d.port.datagrams[0].first[16 + 7], 1); // DHCP word
    EXPECT_FALSE(d.finished());
}

// ---- Firmware -----------------------------------------------------------

FirmwareRequest Firmware(int wait) {
    // The last field chooses whether a restart is awaited and confirmed by search: 0 no, 1 yes.
    return {"00804512AB07", "192.168.1.7", "192.168.1.100", "ftp", "pw", "/img", "ap.bin", wait};
}

DiscoveryReply Status(std::uint16_t phase, std::uint16_t status, std::uint16_t detail,
                      std::uint32_t sender = 0xC0A80107) {
    return Converted(
        Raw(0x020B, {0, static_cast<std::uint8_t>(phase), 0, static_cast<std::uint8_t>(status),
                     static_cast<std::uint8_t>(detail >> 8), static_cast<std::uint8_t>(detail)}),
        sender);
}

TEST(FirmwareUpdateOperation, SuccessPaths) {
    { // Accepted, finished, no restart wait.
        Driver<FirmwareUpdateOperation> d;
        d.start(Request(code::kStartFirmware, Firmware(0)));
        ASSERT_EQ(d.port.datagrams.size(), 1u);
        EXPECT_EQ(d.port.datagrams[0].first,
                  BuildFirmwareTrigger({"192.168.1.100", "ftp", "pw", "/img", "ap.bin"}));
        // The trigger is sent to the device's own address, not broadcast.
        EXPECT_EQ(d.port.datagrams[0].second, "192.168.1.7");
        EXPECT_EQ(d.port.progressTexts(), std::vector<std::string>{SkyvaneStrings().Text(136)});
        d.datagram(Status(1, 1, 0));
        // 179000 ms stays under the 180000 ms download limit that the failure table exceeds.
        d.elapse(179000);                        // the download may take three minutes
        d.datagram(Status(2, 1, 0, 0x0A000009)); // another device's report
        EXPECT_FALSE(d.finished());
        d.datagram(Status(2, 1, 0));
        EXPECT_TRUE(d.result().ok);
        EXPECT_EQ(d.result().code, 0x10000206u);
        EXPECT_EQ(d.result().text, "192.168.1.7");
    }
    { // Finished at once (no phase 1), then restart confirmed by search.
        Driver<FirmwareUpdateOperation> d;
        d.start(Request(code::kStartFirmware, Firmware(1)));
        // A phase 2 success without any phase 1 is accepted too.
        d.datagram(Status(2, 1, 0));
        EXPECT_EQ(d.state(), FirmwareUpdateOperation::kRestarting);
        // 25 s restart wait, then one 2 s window; the reply during the next window confirms.
        d.elapse(25000);
        d.elapse(2000);
        d.datagram(DeviceReply(7));
        EXPECT_TRUE(d.result().ok);
        EXPECT_EQ(d.port.progressTexts().back(), SkyvaneStrings().Text(138));
    }
}

TEST(FirmwareUpdateOperation, Failures) {
    struct Case {
        const char* name;
        std::vector<DiscoveryReply> replies;
        long long waitMs;
        bool cancel;
        int message;
    } cases[] = {
        {"no answer", {}, 2000, false, 105},
        {"already running (0x0102)", {Status(1, 0, 0x0102)}, 0, false, 122},
        {"refused otherwise", {Status(1, 0, 0x0103)}, 0, false, 117},
        {"download takes over 3 minutes", {Status(1, 1, 0)}, 180000, false, 117},
        {"FTP server unreachable (0x0201)", {Status(1, 1, 0), Status(2, 0, 0x0201)}, 0, false, 123},
        {"bad program file", {Status(1, 1, 0), Status(2, 0, 0x0202)}, 0, false, 124},
        {"never seen after restart", {Status(2, 1, 0)}, 25000 + 8 * 2000, false, 106},
        {"cancel awaiting the answer", {}, 1000, true, 118},
        {"cancel while downloading", {Status(1, 1, 0)}, 60000, true, 118},
        {"cancel while confirming", {Status(2, 1, 0)}, 27000, true, 118},
        {"cancel while restarting", {Status(2, 1, 0)}, 1000, true, 118},
    };
    for (const auto& c : cases) {
        Driver<FirmwareUpdateOperation> d;
        d.start(Request(code::kStartFirmware, Firmware(1)));
        for (const auto& r : c.replies)
            d.datagram(r);
        d.elapse(c.waitMs);
        if (c.cancel) {
            EXPECT_FALSE(d.finished()) << c.name;
            d.cancel();
        }
        ASSERT_TRUE(d.finished()) << c.name;
        EXPECT_FALSE(d.result().ok) << c.name;
        EXPECT_EQ(d.result().messageId, c.message) << c.name;
        EXPECT_EQ(d.result().text, "192.168.1.7") << c.name; // the batch finds its row by IP
    }
}

TEST(Operations, ProgressTextsFitTheBlock) {
    // Every progress text these operations post must fit the block's byte limit.
    for (const int id : {131, 133, 135, 136, 138}) {
        EXPECT_LE(SkyvaneStrings().Text(id).size(), kMaxProgressBytes) << id;
    }
}

} // namespace
} // namespace skyvane
