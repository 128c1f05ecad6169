/*
 * Tests RestartConfirmOperation, which takes a list of device records, waits 25 s, then searches
 * in 2 s windows and ticks off each record when a matching reply arrives. ReplyFrom builds
 * converted search replies, Confirm builds the start block, and Ips lists the addresses of the
 * records a result hands back. The tests check timing, that replies before the first search are
 * ignored, matching by MAC, which records come back unseen on each kind of end, and an empty list.
 */
#include "fake_port.h"
#include "reply_builder.h"
#include "skyvane/operations/restart_confirm_operation.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

using testing::Converted;
using testing::Driver;
using testing::RawDevice;
using testing::RawSearchReply;

// Access point n answers from 192.168.10.n with MAC ending in n.
DiscoveryReply ReplyFrom(std::uint8_t n) {
    RawDevice d;
    // Only the last MAC byte varies, and in the first test ReplyFrom(3) is the reply that
    // satisfies the record known only by its MAC.
    d.mac[5] = n;
    d.ip = 0xC0A80A00 | n;
    return Converted(RawSearchReply(d));
}

MessageBlock Confirm(std::vector<DeviceRecord> devices) {
    MessageBlock block;
    block.code = code::kStartRestartConfirm;
    block.devices = std::move(devices);
    return block;
}

std::vector<std::string> Ips(const std::vector<DeviceRecord>& devices) {
    std::vector<std::string> ips;
    for (const DeviceRecord& d : devices)
        ips.push_back(d.ip);
    return ips;
}

// One 25 s wait for all, then searches in 2 s windows; replies before the
// first search do not count; a MAC finds a device whose IP is unknown.
TEST(RestartConfirmOperation, WaitsOnceThenSearchesUntilEverySeen) {
    Driver<RestartConfirmOperation> d;
    // The middle record has no IP, so only its MAC can match it.
    d.start(Confirm(
        {{.ip = "192.168.10.1"}, {.mac = "00804512ab03", .ip = ""}, {.ip = "192.168.10.2"}}));
    EXPECT_EQ(d.port.progressTexts(), std::vector<std::string>{SkyvaneStrings().Text(138)});
    d.datagram(ReplyFrom(1)); // still waiting: not looked for
    d.elapse(24999);
    EXPECT_TRUE(d.port.datagrams.empty());
    // At exactly 25000 ms the first search goes out.
    d.elapse(1);
    ASSERT_EQ(d.port.datagrams.size(), 1u);
    d.datagram(ReplyFrom(1));
    d.datagram(ReplyFrom(3));
    // The next window sends a second search; with two of three records found, the operation keeps
    // running.
    d.elapse(2000);
    EXPECT_FALSE(d.finished());
    // Seeing the last record ends with success at once, without waiting for the window to close.
    d.datagram(ReplyFrom(2));
    EXPECT_TRUE(d.result().ok);
    EXPECT_EQ(d.port.datagrams.size(), 2u);
}

TEST(RestartConfirmOperation, EndsWithTheUnseenOrTheFailure) {
    struct Case {
        const char* name;
        bool openOk;
        bool sendOk;
        bool cancel;
        int messageId;
        std::vector<std::string> unseen;
    };
    const std::vector<std::string> both{"192.168.10.1", "192.168.10.2"};
    for (const Case& c : {
             Case{"eight windows pass", true, true, false, 106, {"192.168.10.2"}},
             Case{"socket cannot open", false, true, false, 105, both},
             Case{"search cannot go out", true, false, false, 105, both},
             Case{"cancel after one was seen", true, true, true, 118, {"192.168.10.2"}},
         }) {
        SCOPED_TRACE(c.name);
        Driver<RestartConfirmOperation> d;
        d.port.openOk = c.openOk;
        d.port.sendOk = c.sendOk;
        d.start(Confirm({{.ip = "192.168.10.1"}, {.ip = "192.168.10.2"}}));
        d.elapse(25000);
        d.datagram(ReplyFrom(1));
        if (c.cancel)
            d.cancel();
        d.elapse(8 * 2000);
        ASSERT_TRUE(d.finished());
        EXPECT_FALSE(d.result().ok);
        EXPECT_EQ(d.result().messageId, c.messageId);
        EXPECT_EQ(Ips(d.result().devices), c.unseen);
    }
}

TEST(RestartConfirmOperation, NothingToLookForSucceedsAtOnce) {
    Driver<RestartConfirmOperation> d;
    d.start(Confirm({}));
    EXPECT_TRUE(d.result().ok);
    // With nothing to look for, the discovery socket is never opened.
    EXPECT_FALSE(d.port.open);
}

} // namespace
} // namespace skyvane
