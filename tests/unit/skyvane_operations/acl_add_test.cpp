/*
 * Drives AclAddOperation through a fake port: the test feeds console text, closes, elapsed time
 * and discovery replies, and reads what went out on the wire and as datagrams. The operation logs
 * in, sends one "set acl allow" line and reboots when the answer is clean. For a block flagged as
 * last, it then waits 25 s after the console closes and searches until the device answers from its
 * IP. The result text is the device IP in every case; failures differ only in their message.
 */
#include "fake_port.h"
#include "restart_search.h"
#include "skyvane/console/console_line.h"
#include "skyvane/operations/acl_add_operation.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

using testing::SearchReplyAt;

const std::string kCommand = "set acl allow 00:80:45:12:00:d1";
// The reboot line is nine bytes ending in a NUL, so it is built with an explicit length; a plain
// literal would end the string at the NUL.
const std::string kReboot("reboot\r\n\0", 9);

struct AclAdd : testing::Driver<AclAddOperation> {
    // last becomes the request's restart-wait flag and kind its console kind; the request carries
    // the single command kCommand.
    void Start(int last, int kind = 8) {
        MessageBlock block;
        block.code = code::kStartAclAdd;
        block.request = ConsoleRequest{kind, "10.77.0.11", "admin", "pw", "", last, {kCommand}};
        start(block);
    }
    // Feeds one chunk of console text and returns only the bytes written in reply, by slicing the
    // wire from its length before the chunk.
    std::string Answer(std::string_view chunk) {
        const std::size_t before = port.wire.size();
        text(chunk);
        return port.wire.substr(before);
    }
    // Logs in and sends the ACL line; the answer to it is up to the test.
    void ToCommand(int last, int kind = 8) {
        Start(last, kind);
        EXPECT_EQ(port.progressTexts(),
                  std::vector<std::string>{SkyvaneStrings().Text(msg::kAddingAcl)});
        EXPECT_EQ(Answer("login: "), ConsoleLineBytes("admin"));
        EXPECT_EQ(Answer("Password: "), ConsoleLineBytes("pw"));
        EXPECT_EQ(Answer("\r\n-> "), ConsoleLineBytes(kCommand));
    }
    void ToReboot(int last, int kind = 8) {
        ToCommand(last, kind);
        EXPECT_EQ(Answer(kCommand + "\r\n"), "") << "the answer is judged with its prompt";
        EXPECT_EQ(Answer("-> "), kReboot);
    }
    int SearchesSent() const { return static_cast<int>(port.datagrams.size()); }
};

TEST(AclAddition, OnlyTheLastAccessPointIsWaitedFor) {
    struct Case {
        const char* name;
        int last;
        int kind;
        bool searched;
    };
    // With kind 2, the last block still waits the 25 s but finishes without searching.
    const Case cases[] = {
        {"not the last: done when the console closes", 0, 8, false},
        {"the last: 25 s, then found by its IP", 1, 8, true},
        {"the last, no access point: done after the wait", 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AclAdd d;
        d.ToReboot(c.last, c.kind);
        d.closed();
        // Only the last block waits. The close does not finish it, the progress text turns to
        // restarting, and nothing more happens until 25 000 ms have passed.
        if (c.last == 1) {
            EXPECT_FALSE(d.finished());
            EXPECT_EQ(d.port.consoleCloses, 1);
            EXPECT_EQ(d.port.progressTexts().back(), SkyvaneStrings().Text(msg::kRestarting));
            d.elapse(25000);
        }
        // The first search goes to the empty address. A reply from another IP is ignored, the 2000
        // ms window ends with a second search, and the reply from the restarted IP finishes the
        // operation, for two searches in all.
        if (c.searched) {
            ASSERT_EQ(d.SearchesSent(), 1);
            EXPECT_EQ(d.port.datagrams[0].second, "");
            d.datagram(SearchReplyAt(testing::kOtherIp)); // another device
            d.elapse(2000);
            d.datagram(SearchReplyAt(testing::kRestartedIp));
        }
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(d.SearchesSent(), c.searched ? 2 : 0);
        EXPECT_TRUE(d.result().ok);
        EXPECT_EQ(d.result().text, "10.77.0.11");
    }
}

TEST(AclAddition, FailuresEndWithTheirMessage) {
    struct Case {
        const char* name;
        void (*run)(AclAdd&);
        int message;
    };
    // An error word ends the operation as soon as it arrives, before any prompt and without a
    // reboot. Silence for 2000 ms, either after the command or after the reboot, is a network
    // failure.
    const Case cases[] = {
        {"error word in the answer: no reboot",
         [](AclAdd& d) {
             d.ToCommand(1);
             EXPECT_EQ(d.Answer(kCommand + "\r\nInvalid MAC address\r\n-> "), "");
         },
         msg::kSetAgain},
        {"error word before the prompt, in pieces: 107 at once",
         [](AclAdd& d) {
             d.ToCommand(1);
             EXPECT_EQ(d.Answer(kCommand + "\r\nInva"), "");
             EXPECT_FALSE(d.finished());
             EXPECT_EQ(d.Answer("lid MAC address\r\n"), "");
         },
         msg::kSetAgain},
        {"no answer",
         [](AclAdd& d) {
             d.ToCommand(1);
             d.elapse(2000);
         },
         msg::kNetworkFailed},
        {"no close after reboot",
         [](AclAdd& d) {
             d.ToReboot(0);
             d.elapse(2000);
         },
         msg::kNetworkFailed},
        {"cancel while sending: quit first",
         [](AclAdd& d) {
             d.ToCommand(1);
             d.cancel();
             // Cancel sends quit as seven bytes including its NUL, and the operation finishes only
             // once the console has closed.
             EXPECT_EQ(d.port.wire.substr(d.port.wire.size() - 7), std::string("quit\r\n\0", 7));
             EXPECT_FALSE(d.finished());
             d.closed();
         },
         msg::kCancelled},
        {"cancel while waiting for the restart",
         [](AclAdd& d) {
             d.ToReboot(1);
             d.closed();
             d.elapse(10000);
             d.cancel();
         },
         msg::kCancelled},
        {"not back after eight windows",
         [](AclAdd& d) {
             d.ToReboot(1);
             d.closed();
             // 25 000 ms of restart wait plus eight 2000 ms search windows is 41 000 ms, after
             // which eight unanswered searches have gone out.
             d.elapse(25000 + 8 * 2000);
             EXPECT_EQ(d.SearchesSent(), 8);
         },
         msg::kCheckConnection},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AclAdd d;
        c.run(d);
        ASSERT_TRUE(d.finished());
        EXPECT_FALSE(d.result().ok);
        EXPECT_EQ(d.result().messageId, c.message);
        EXPECT_EQ(d.result().text, "10.77.0.11");
    }
}

} // namespace
} // namespace skyvane
