/*
 * Drives the console login probe through the Driver's port. Start connects to the requested
 * address and enters state 1. Each awaited prompt (login, password, command prompt) is answered
 * with one CRLF line and advances the state, and the command prompt is answered with quit. The
 * session succeeds only when the port then closes. Other tests fail the probe once in each state
 * by timeout, close or cancel, and check connect and partial-send failures and the byte size of
 * console lines.
 */
#include "fake_port.h"
#include "login_probe_operation.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

using Login = testing::Driver<testing::LoginProbeOperation>;

// Fields are, in order, an id, address, user name, password, file name and a trailing zero; only
// address, user and password matter here.
MessageBlock Start() {
    MessageBlock block;
    block.code = code::kStartSaveSettings;
    block.request = ConsoleRequest{1, "192.168.1.7", "admin", "pw", "AP.txt", 0};
    return block;
}

TEST(ConsoleLogin, AnswersThePromptsInTurn) {
    Login d;
    d.start(Start());
    EXPECT_EQ(d.port.connectedIp, "192.168.1.7");
    EXPECT_EQ(d.state(), 1);
    d.text("Password: "); // not the prompt awaited: ignored
    d.text("Welcome\r\nlogin: ");
    EXPECT_EQ(d.port.wire, "admin\r\n");
    d.elapse(1999); // each answer restarts the 2000 ms limit
    d.text("Password: ");
    d.text("-> login: "); // classified as a login prompt: ignored in state 3
    EXPECT_EQ(d.state(), 3);
    d.text("\r\n-> ");
    // 18 bytes: "admin\r\n" is 7, "pw\r\n" is 4, and "quit\r\n" plus a NUL is 7.
    EXPECT_EQ(d.port.wire, std::string("admin\r\npw\r\nquit\r\n\0", 18));
    d.closed();
    ASSERT_TRUE(d.finished());
    EXPECT_TRUE(d.result().ok);
    // The success code of this probe, with the connected address as the result text.
    EXPECT_EQ(d.result().code, 0x10000204u);
    EXPECT_EQ(d.result().text, "192.168.1.7");
}

TEST(ConsoleLogin, FailsOnceInEveryLoginState) {
    enum class Event { Tick, Close, Cancel };
    struct Case {
        const char* name;
        std::vector<std::string> chunks; // reaches state 1 + chunks.size()
        Event event;
        int message;
    } cases[] = {
        {"no login prompt", {}, Event::Tick, 105},
        {"refused password: no prompt", {"login: ", "Password: "}, Event::Tick, 105},
        {"closed before the password", {"login: "}, Event::Close, 105},
        {"closed before the prompt", {"login: ", "Password: "}, Event::Close, 105},
        {"cancel awaiting login", {}, Event::Cancel, 118},
        {"cancel awaiting password", {"login: "}, Event::Cancel, 118},
        {"cancel awaiting prompt", {"login: ", "Password: "}, Event::Cancel, 118},
    };
    for (const auto& c : cases) {
        Login d;
        d.start(Start());
        for (const auto& chunk : c.chunks)
            d.text(chunk);
        // A flood of text that is no awaited prompt does not hold off the limit.
        for (int i = 0; i < 50; ++i)
            d.text(std::string(6143, 'x'));
        if (c.event == Event::Tick)
            d.elapse(2000);
        if (c.event == Event::Close)
            d.closed();
        if (c.event == Event::Cancel)
            d.cancel();
        ASSERT_TRUE(d.finished()) << c.name;
        // Only one result may be posted, even when, for example, a close follows a failure.
        EXPECT_EQ(d.port.results().size(), 1u) << c.name;
        EXPECT_EQ(d.result().messageId, c.message) << c.name;
    }
}

TEST(ConsoleLogin, ConnectAndSendFailures) {
    {
        Login d;
        d.port.connectOk = false;
        d.start(Start());
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(d.result().messageId, 105);
    }
    { // The user name goes out only partly.
        Login d;
        // Only 3 of the 7 bytes of "admin\r\n" can go out, which counts as a failed login.
        d.port.sendBudget = 3;
        d.start(Start());
        d.text("login: ");
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(d.result().messageId, 105);
    }
}

TEST(ConsoleLines, BytesOnTheWire) {
    struct Case {
        std::string_view text;
        std::size_t bytes;
    } cases[] = {{"quit", 7}, {"reboot", 9}, {"get wlan", 10}, {"", 2}, {"quite", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(ConsoleLineBytes(c.text).size(), c.bytes) << c.text;
}

TEST(ConsoleLines, OverlongCommandIsNotSent) {
    Login d;
    // A 1022-byte user name gives a 1024-byte line, which is refused before any byte is written.
    d.start(MessageBlock{code::kStartSaveSettings,
                         false,
                         0,
                         {},
                         {},
                         ConsoleRequest{1, "10.0.0.1", std::string(1022, 'u'), "pw", "", 0}});
    d.text("login: ");
    EXPECT_EQ(d.port.wire, "");
    EXPECT_EQ(d.result().messageId, 105);
}

} // namespace
} // namespace skyvane
