/*
 * Drives AutoRegisterOperation through the fake port, with datagrams made by the reply builder.
 * The operation logs in, sends autorequest, waits for the console to close and then listens for a
 * report that names its access point. After that report it waits 60 s and searches in 2000 ms
 * windows until both MACs of the report have answered. Cancel takes the access point out of
 * registration mode with repeated stop-registration broadcasts before it finishes, and every
 * result carries the console IP as its text.
 */
#include "fake_port.h"
#include "reply_builder.h"
#include "skyvane/console/console_line.h"
#include "skyvane/operations/auto_register_operation.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

using testing::Converted;
using testing::Raw;
using testing::RawDevice;
using testing::RawSearchReply;

// Only the last byte tells these MACs apart. kApMac is the request's MAC text 0080451200A1, which
// is written in upper case there.
const Bytes kApMac{0x00, 0x80, 0x45, 0x12, 0x00, 0xa1};
const Bytes kHandsetMac{0x00, 0x80, 0x45, 0x12, 0x00, 0xd1};
const Bytes kOtherMac{0x00, 0x80, 0x45, 0x12, 0x00, 0x99};

// Lays the two MACs into a zeroed 20-byte payload at offsets 6 and 12. The tests put the access
// point in either position and expect both to be accepted.
DiscoveryReply Report(const Bytes& a, const Bytes& b) {
    Bytes payload(20, 0);
    std::copy(a.begin(), a.end(), payload.begin() + 6);
    std::copy(b.begin(), b.end(), payload.begin() + 12);
    return Converted(Raw(0x0209, payload));
}

DiscoveryReply SearchReplyOf(const Bytes& mac) {
    RawDevice device;
    std::copy(mac.begin(), mac.end(), device.mac.begin());
    return Converted(RawSearchReply(device));
}

struct Registration : testing::Driver<AutoRegisterOperation> {
    // The request names the access point by its MAC as text. Kind 8 is the default, and 2 is used
    // for the station case.
    void Start(int kind = 8) {
        MessageBlock block;
        block.code = code::kStartAutoRegister;
        block.request = AutoRegisterRequest{
            ConsoleRequest{kind, "10.77.0.11", "admin", "pw", "", 0}, "0080451200A1"};
        start(block);
    }
    // Answers `chunk`; returns what went out on the console in reply.
    std::string Answer(std::string_view chunk) {
        const std::size_t before = port.wire.size();
        text(chunk);
        return port.wire.substr(before);
    }
    // The login answers are not checked here; only the autorequest line sent after the prompt is.
    void ToAutorequest(int kind = 8) {
        Start(kind);
        Answer("login: ");
        Answer("Password: ");
        EXPECT_EQ(Answer("\r\n-> "), ConsoleLineBytes("autorequest"));
    }
    // The registration-mode line is split mid-word, so it must be recognised across chunks. It
    // moves the state to kAwaitClose, and only the console's close moves it on to kAwaitReport.
    void ToRegistrationMode(int kind = 8) {
        ToAutorequest(kind);
        Answer("autorequest\r\nautorequest  ex"); // the answer may come in pieces
        Answer("cute !!\r\n");
        EXPECT_EQ(state(), AutoRegisterOperation::kAwaitClose);
        closed();
        EXPECT_EQ(state(), AutoRegisterOperation::kAwaitReport);
    }
    // Stop-registration datagrams sent so far; each must name the access
    // point and be a broadcast.
    int StopsSent() const {
        int stops = 0;
        for (const auto& [bytes, ip] : port.datagrams) {
            if (bytes[12] != 0x02 || bytes[13] != 0x07)
                continue;
            EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 22), kApMac);
            EXPECT_EQ(ip, "");
            ++stops;
        }
        return stops;
    }
    // Searches are the datagrams with 0x02 0x01 at bytes 12 and 13; each match adds one through
    // the bool sum.
    int SearchesSent() const {
        int searches = 0;
        for (const auto& sent : port.datagrams)
            searches += sent.first[12] == 0x02 && sent.first[13] == 0x01;
        return searches;
    }
};

// A report without this access point's MAC is ignored, and 300 000 ms of waiting is still inside
// the limit. The matching report turns the progress text to restarting, and the first search
// leaves exactly 60 000 ms later. The AP answers in the first window and the handset only in a
// later one. Once both have been seen the operation succeeds; a stranger's reply changes nothing.
TEST(AutoRegistration, ReportRestartAndBothDevicesBackGiveSuccess) {
    Registration d;
    d.ToRegistrationMode();
    EXPECT_EQ(d.port.consoleCloses, 1);
    EXPECT_EQ(d.port.progressTexts().back(), SkyvaneStrings().Text(msg::kUpdatingByAutoRegister));
    d.datagram(Report(kOtherMac, kHandsetMac)); // not this access point's
    d.elapse(300000);
    d.datagram(Report(kHandsetMac, kApMac));
    EXPECT_EQ(d.port.progressTexts().back(), SkyvaneStrings().Text(msg::kRestarting));
    d.elapse(59999);
    EXPECT_EQ(d.SearchesSent(), 0);
    d.elapse(1);
    EXPECT_EQ(d.SearchesSent(), 1);
    d.datagram(SearchReplyOf(kApMac));
    d.elapse(2000);
    d.datagram(SearchReplyOf(kOtherMac));
    EXPECT_FALSE(d.finished());
    d.datagram(SearchReplyOf(kHandsetMac)); // seen in a later window: both seen
    ASSERT_TRUE(d.finished());
    EXPECT_TRUE(d.result().ok);
    EXPECT_EQ(d.result().text, "10.77.0.11");
}

TEST(AutoRegistration, FailuresEndWithTheirMessage) {
    struct Case {
        const char* name;
        void (*run)(Registration&);
        int message;
    };
    const Case cases[] = {
        {"only other devices reported: 5.5 minutes",
         [](Registration& d) {
             d.ToRegistrationMode();
             d.datagram(Report(kOtherMac, kHandsetMac));
             d.elapse(329999);
             EXPECT_FALSE(d.finished());
             d.elapse(1);
         },
         msg::kAutoRegisterFailed},
        {"only one device of the report back in eight windows",
         [](Registration& d) {
             d.ToRegistrationMode();
             d.datagram(Report(kApMac, kHandsetMac));
             // Only the access point answers, in each of eight windows. After the eighth search
             // the operation gives up with the check-connection message.
             d.elapse(60000);
             for (int window = 0; window < 8; ++window) {
                 d.datagram(SearchReplyOf(kApMac));
                 d.elapse(2000);
             }
             EXPECT_EQ(d.SearchesSent(), 8);
         },
         msg::kCheckConnection},
        {"no answer to autorequest",
         [](Registration& d) {
             d.ToAutorequest();
             // An answer other than the registration-mode line leaves the operation waiting, and
             // it fails 2000 ms later.
             d.Answer("autorequest\r\nInvalid command\r\n-> ");
             d.elapse(2000);
         },
         msg::kNetworkFailed},
        {"console closed before registration mode",
         [](Registration& d) {
             d.ToAutorequest();
             d.closed();
         },
         msg::kNetworkFailed},
        {"console not closed after autorequest",
         [](Registration& d) {
             d.ToAutorequest();
             d.Answer("autorequest  excute !!\r\n");
             d.elapse(2000);
         },
         msg::kNetworkFailed},
        {"discovery socket cannot be opened",
         [](Registration& d) {
             // A socket that cannot open does not stop the console part; the failure comes only at
             // the close.
             d.port.openOk = false;
             d.ToAutorequest();
             d.Answer("autorequest  excute !!\r\n");
             d.closed();
         },
         msg::kNetworkFailed},
        {"unreadable MAC",
         [](Registration& d) {
             // A ten-digit MAC cannot be read, so the operation fails as soon as it starts.
             MessageBlock block;
             block.code = code::kStartAutoRegister;
             block.request = AutoRegisterRequest{ConsoleRequest{8, "10.77.0.11", "a", "p", "", 0},
                                                 "0080451200"};
             d.start(block);
         },
         msg::kNetworkFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Registration d;
        c.run(d);
        ASSERT_TRUE(d.finished());
        EXPECT_FALSE(d.result().ok);
        EXPECT_EQ(d.result().messageId, c.message);
        EXPECT_EQ(d.result().text, "10.77.0.11");
    }
}

TEST(AutoRegistration, CancelEndsRegistrationModeFirst) {
    struct Case {
        const char* name;
        void (*toCancel)(Registration&);
        long long firstStopMs; // from the cancel (or the close) to the first stop-registration
        bool answered;
        int stops;
        int message;
    };
    // A cancel in registration mode sends the first stop at once. A cancel before the console has
    // closed is held until the close, and the first stop then follows 25 000 ms later. Stops
    // repeat every 3000 ms until the reply built in the loop arrives. Answered after the third
    // stop, a case sends three; never answered, it sends the first stop plus ten retries, eleven
    // in all.
    const Case cases[] = {
        {"in registration mode, answered",
         [](Registration& d) {
             d.ToRegistrationMode();
             d.cancel();
         },
         0, true, 3, msg::kCancelled},
        {"in registration mode, never answered: ten more tries",
         [](Registration& d) {
             d.ToRegistrationMode();
             d.cancel();
         },
         0, false, 11, msg::kCancelled},
        {"while the console closes: remembered until it has",
         [](Registration& d) {
             d.ToAutorequest();
             d.Answer("autorequest  excute !!\r\n");
             d.cancel();
             EXPECT_FALSE(d.finished());
             d.closed();
         },
         25000, true, 3, msg::kCancelled},
        {"right after autorequest: quit, then stop-registration",
         [](Registration& d) {
             d.ToAutorequest();
             d.cancel();
             EXPECT_EQ(d.port.wire.substr(d.port.wire.size() - 7), std::string("quit\r\n\0", 7));
             d.closed();
         },
         25000, true, 3, msg::kCancelled},
        {"a station is not stopped by datagram",
         [](Registration& d) {
             // With kind 2, the case ends after one stop with the cancel message that asks for the
             // device to be restarted.
             d.ToRegistrationMode(2);
             d.cancel();
         },
         0, true, 1, msg::kCancelledRestartDevice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Registration d;
        c.toCancel(d);
        d.elapse(c.firstStopMs);
        // Each pass checks that exactly one more stop has gone out, answers right after the stop
        // numbered c.stops when the case answers, and moves time 3000 ms on. The bound of 20 ends
        // a loop that would otherwise never finish.
        for (int stop = 1; !d.finished(); ++stop) {
            ASSERT_LE(stop, 20);
            EXPECT_EQ(d.StopsSent(), stop);
            if (c.answered && stop == c.stops)
                d.datagram(Converted(Raw(0x0208, {})));
            d.elapse(3000);
        }
        EXPECT_EQ(d.StopsSent(), c.stops);
        EXPECT_FALSE(d.result().ok);
        EXPECT_EQ(d.result().messageId, c.message);
    }
}

} // namespace
} // namespace skyvane
