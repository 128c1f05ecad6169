/*
 * Drives EncryptionTypeOperation through a fake console and virtual time, checking the exact bytes
 * it writes back for each chunk of device text. A local Driver extends the shared test driver. Its
 * start builds a console request. Its expect feeds one chunk and compares only the bytes written
 * since. Its login, toConfirmation and toRebootThroughDialogue replay the common opening, so each
 * test begins from a known state. The tests cover command order, the passphrase dialogue, per-line
 * deadlines, single failure results, request checks made before connecting, the optional restart
 * search and cancel in every state.
 */
#include "fake_port.h"
#include "restart_search.h"
#include "skyvane/console/console_line.h"
#include "skyvane/operations/encryption_type_operation.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

using Lines = std::vector<std::string>;

// The length argument keeps the trailing NUL, so this holds 9 bytes, and the tests compare the
// wire's tail against it byte for byte.
const std::string kReboot("reboot\r\n\0", 9);
// Also built with its NUL, as 7 bytes; it is what a cancel writes while commands are being sent.
const std::string kQuit("quit\r\n\0", 7);

// The exact bytes expected on the wire for one command, as ConsoleLineBytes forms them, so
// expectations follow whatever framing that function gives a line.
std::string Line(std::string_view text) {
    return ConsoleLineBytes(text);
}

// Eight lines, the most a request may hold, since nine are refused below; the first test answers
// the key line without its prompt.
const Lines kWep = {"config wlan 0",     "set wep disable",    "set key 1 40 0123456789",
                    "set key 1 default", "set wep enable",     "set authentication sha",
                    "set cipher wep",    "set keysource flash"};
// The last command is not sent as written: the operation reads the current passphrase, sends a
// bare set passphrase and answers its dialogue with the old value read back and new!phrase twice.
const Lines kTkip = {"config wlan 1", "set wep enable", "set authentication wpa-psk",
                     "set cipher tkip", "set passphrase new!phrase"};

struct Driver : testing::Driver<EncryptionTypeOperation> {
    // wait turns on the restart wait and search after the reboot; with 0 the operation ends at the
    // console close. The user admin and password pw are what login expects to see sent.
    void start(int kind, Lines commands, int wait = 0) {
        MessageBlock block;
        block.code = code::kStartEncryption;
        ConsoleRequest request{kind, "10.77.0.11", "admin", "pw", "", wait};
        request.commands = std::move(commands);
        block.request = std::move(request);
        testing::Driver<EncryptionTypeOperation>::start(block);
    }
    // Answers `chunk` and expects exactly `sent` to go out in reply.
    void expect(std::string_view chunk, std::string_view sent) {
        // Only bytes written after this mark count, so a chunk that must produce no reply is
        // checked with an empty sent.
        const std::size_t before = port.wire.size();
        text(chunk);
        EXPECT_EQ(port.wire.substr(before), sent) << "after answering " << chunk;
    }
    void login(std::string_view firstCommand) {
        expect("\r\nlogin: ", Line("admin"));
        expect("Password: ", Line("pw"));
        // The first prompt after the password is what releases the first command.
        expect("\r\n-> ", Line(firstCommand));
        EXPECT_EQ(state(), EncryptionTypeOperation::kSending);
    }
    // Runs kTkip up to the passphrase confirmation, the dialogue's answers in pieces.
    void toConfirmation() {
        login("config wlan 1");
        expect("config wlan 1\r\nCurrent wlan: 1\r\n-> ", Line("set wep enable"));
        expect("\r\n-> ", Line("set authentication wpa-psk"));
        expect("\r\n-> ", Line("set cipher tkip"));
        // The prompt after set cipher sends a query of the current passphrase instead of the last
        // command.
        expect("set cipher tkip\r\n-> ", Line("get passphrase"));
        // The query's answer arrives split mid-word, and nothing goes out until a prompt follows.
        expect("get passphrase\r\nPass", "");
        expect("phrase: old phrase\r\n", "");
        // set passphrase goes out without its argument, which is kept for the dialogue.
        expect("-> ", Line("set passphrase"));
        expect("set passphrase\r\nOld ", "");
        // The value given as the old passphrase is the one read from "Passphrase: old phrase" two
        // chunks earlier.
        expect("Passphrase:", Line("old phrase"));
        expect("\r\nNew Passphrase:", Line("new!phrase"));
        // This confirmation is the line that gets the longer 5000 ms deadline.
        expect("\r\nType passphrase again to confirm:", Line("new!phrase"));
    }
    // Runs kTkip up to "reboot".
    void toRebootThroughDialogue() {
        toConfirmation();
        elapse(4999); // the device may take up to 5000 ms to apply it
        // At 4999 ms the deadline has not passed, so the prompt still releases the reboot line.
        expect("\r\n-> ", kReboot);
        EXPECT_EQ(state(), EncryptionTypeOperation::kRebooting);
    }
};

TEST(EncryptionType, SendsTheCommandListInOrderAndReboots) {
    Driver d;
    d.start(8, kWep);
    // Connecting happens inside start, before any device text arrives.
    EXPECT_EQ(d.port.connectedIp, "10.77.0.11");
    d.login("config wlan 0");
    for (std::size_t i = 1; i < kWep.size(); ++i) {
        if (kWep[i] == "set key 1 default") {
            d.expect("set key 1 40 0123456789\r\n", ""); // incomplete: waits for the prompt
            // 1999 ms is one short of the 2000 ms line deadline, so the late prompt still moves
            // the list on.
            d.elapse(1999);
            d.expect("-> ", Line(kWep[i]));
        } else {
            // Every other command is answered by the previous command's echo plus the prompt.
            d.expect(kWep[i - 1] + "\r\n-> ", Line(kWep[i]));
        }
    }
    d.expect("set keysource flash\r\n-> ", kReboot);
    d.text("reboot\r\n"); // ignored
    // Without the wait flag, the console close after reboot ends the operation with success.
    d.closed();
    ASSERT_TRUE(d.finished());
    EXPECT_TRUE(d.result().ok);
    EXPECT_EQ(d.result().code, 0x10000203u);
    EXPECT_EQ(d.result().text, "10.77.0.11");
    // Exactly one progress text is posted during the whole run.
    EXPECT_EQ(d.port.progressTexts(), Lines{SkyvaneStrings().Text(137)});
    EXPECT_TRUE(d.port.datagrams.empty()); // no wait flag: no search
}

TEST(EncryptionType, RunsThePassphraseDialogue) {
    Driver d;
    d.start(8, kTkip);
    d.toRebootThroughDialogue();
    d.closed();
    ASSERT_TRUE(d.finished());
    EXPECT_TRUE(d.result().ok);
}

// Each line sent has one deadline from its send, 2000 ms and 5000 ms for the
// passphrase confirmation: text that comes without the prompt does not move it.
TEST(EncryptionType, EachLineHasOneDeadlineFromItsSend) {
    using Chunks = std::vector<std::pair<long long, std::string>>;
    // failsAt is compared with play, which returns the first virtual ms at which the operation
    // finished.
    struct Case {
        const char* name;
        bool confirmation; // the line is the passphrase confirmation, else "set wep enable"
        Chunks chunks;     // at ms after the send
        long long failsAt; // ms after the send of the 105; -1: the next line goes out
    } cases[] = {
        {"prompt just in time", false, {{1000, "set wep enable\r\n"}, {1999, "-> "}}, -1},
        {"echo first, prompt too late",
         false,
         {{1000, "set wep enable\r\n"}, {1900, "ok\r\n"}, {2500, "-> "}},
         2000},
        {"a console that drips", false, {{1900, "."}, {3800, "."}, {5700, "."}}, 2000},
        {"confirmation echoed at once, prompt after 4 s", true, {{0, "\r\n"}, {4000, "-> "}}, -1},
        {"confirmation dripping", true, {{1900, "*"}, {3800, "*"}, {5700, "*"}}, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d;
        d.start(8, kTkip);
        if (c.confirmation) {
            d.toConfirmation();
        } else {
            d.login("config wlan 1");
            d.expect("\r\n-> ", Line("set wep enable"));
        }
        // Failing cases run well past any deadline so that a late failure would still be caught;
        // passing cases stop at their last chunk, by which time the next line must be out.
        const long long until = c.failsAt >= 0 ? 10000 : c.chunks.back().first;
        // In "echo first, prompt too late" the echo at 1000 ms and "ok" at 1900 ms do not move the
        // 2000 ms deadline, so play returns 2000 before the prompt due at 2500.
        EXPECT_EQ(d.play(c.chunks, until), c.failsAt);
        if (c.failsAt >= 0) {
            EXPECT_EQ(d.result().messageId, 105);
        } else {
            // A confirmed passphrase is followed by reboot, and "set wep enable" by the next
            // command of kTkip.
            EXPECT_TRUE(d.port.wire.ends_with(c.confirmation ? kReboot
                                                             : Line("set authentication wpa-psk")));
        }
    }
}

TEST(EncryptionType, FailsWithOneResultAndSendsNothingAfterIt) {
    enum class End { None, Tick, Close };
    // An error word in one chunk, split over chunks as "Not " and "allowed", or inside the
    // dialogue gives 107. A prompt where the old-passphrase question was due, an unknown dialogue
    // answer, silence, an early close and a missing close after reboot give 105.
    struct Case {
        const char* name;
        Lines answers; // after "set wep enable" of kTkip went out
        End end;
        int message;
        bool sendsNothing;
    } cases[] = {
        {"error word", {"set wep enable\r\nInvalid command\r\n-> "}, End::None, 107, true},
        {"error word in pieces", {"set wep enable\r\nNot ", "allowed\r\n"}, End::None, 107, true},
        {"error word in the dialogue",
         {"\r\n-> ", "\r\n-> ", "\r\n-> ", "Passphrase: x\r\n-> ", "Old Passphrase:",
          "New Passphrase:", "Type passphrase again to confirm:", "\r\nNot confirmed\r\n-> "},
         End::None,
         107,
         false},
        {"prompt after set passphrase",
         {"\r\n-> ", "\r\n-> ", "\r\n-> ", "Passphrase: x\r\n-> ", "set passphrase\r\n-> "},
         End::None,
         105,
         false},
        {"unknown dialogue answer",
         {"\r\n-> ", "\r\n-> ", "\r\n-> ", "Passphrase: x\r\n-> ", "set passphrase\r\nWhat?"},
         End::Tick,
         105,
         false},
        {"silent after a command", {}, End::Tick, 105, true},
        {"closed before reboot", {"\r\n-> "}, End::Close, 105, false},
        {"no close after reboot",
         {"\r\n-> ", "\r\n-> ", "\r\n-> ", "Passphrase: x\r\n-> ",
          "Old Passphrase:", "New Passphrase:", "Type passphrase again to confirm:", "\r\n-> "},
         End::Tick,
         105,
         false},
    };
    for (const auto& c : cases) {
        Driver d;
        d.start(8, kTkip);
        d.login("config wlan 1");
        d.expect("\r\n-> ", Line("set wep enable"));
        // Marks the wire so that cases failing on the first reply can show no line followed it.
        const std::size_t sentBefore = d.port.wire.size();
        for (const auto& answer : c.answers)
            d.text(answer);
        // 2000 ms is an ordinary line's deadline, so this tick expires whatever wait is pending.
        if (c.end == End::Tick)
            d.elapse(2000);
        if (c.end == End::Close)
            d.closed();
        ASSERT_TRUE(d.finished()) << c.name;
        // Checks that no second result follows the failure.
        EXPECT_EQ(d.port.results().size(), 1u) << c.name;
        EXPECT_FALSE(d.result().ok) << c.name;
        EXPECT_EQ(d.result().messageId, c.message) << c.name;
        EXPECT_EQ(d.result().text, "10.77.0.11") << c.name; // the batch finds the row
        if (c.sendsNothing)
            EXPECT_EQ(d.port.wire.size(), sentBefore) << c.name;
    }
}

// Every refusal happens at start with nothing written: 107 for an empty list, more than eight
// commands, a CR or LF inside a command, or a line over 127 bytes; 105 when the connect fails.
TEST(EncryptionType, RefusesARequestThatIsNotOneLinePerCommand) {
    struct Case {
        const char* name;
        Lines commands;
        bool connectOk;
        int message;
    } cases[] = {
        {"no command", {}, true, 107},
        {"nine commands", Lines(9, "set wep disable"), true, 107},
        {"CR in a key", {"set wep enable", "set passphrase abcdefgh\rreboot"}, true, 107},
        {"LF in a key", {"set key 1 40 01234\n56789"}, true, 107},
        {"longer than a slot", {"set passphrase " + std::string(113, 'x')}, true, 107},
        {"connect fails", {"set wep disable"}, false, 105},
    };
    for (const auto& c : cases) {
        Driver d;
        d.port.connectOk = c.connectOk;
        d.start(1, c.commands);
        ASSERT_TRUE(d.finished()) << c.name;
        EXPECT_EQ(d.result().messageId, c.message) << c.name;
        EXPECT_EQ(d.result().text, "10.77.0.11") << c.name;
        // Refusals with 107 come before any connect, so no address was dialled, while the 105 case
        // did dial.
        EXPECT_EQ(d.port.connectedIp.empty(), c.message == 107) << c.name;
        EXPECT_TRUE(d.port.wire.empty()) << c.name;
    }
    // The longest line a slot holds (127 bytes) goes out.
    Driver d;
    // "set passphrase " is 15 bytes, so 112 x's make 127 and are accepted, while the 113 above
    // make 128 and are refused.
    d.start(1, {"set passphrase " + std::string(112, 'x')});
    // Still running means the request was accepted and the login is awaited.
    EXPECT_FALSE(d.finished());
}

TEST(EncryptionType, WaitsForTheRestartOnlyWithTheFlag) {
    // endMs follows the windows: the first search goes out 25000 ms after the close and each retry
    // 2000 ms later, so a find in window 8 ends at 25000 + 7 × 2000 = 39000 and no find ends after
    // the eighth window at 41000 with 106.
    struct Case {
        const char* name;
        int kind;
        int wait;
        int foundInWindow; // 0: never
        bool ok;
        long long endMs; // virtual time from the close to the result
        std::size_t searches;
    } cases[] = {
        {"no flag: done at the close", 8, 0, 0, true, 0, 0},
        {"station: done after the wait", 2, 1, 0, true, 25000, 0},
        {"found by the first search", 1, 1, 1, true, 25000, 1},
        {"found by the last retry", 8, 1, 8, true, 25000 + 7 * 2000, 8},
        {"never found", 8, 1, 0, false, 25000 + 8 * 2000, 8},
    };
    for (const auto& c : cases) {
        Driver d;
        d.start(c.kind, {"set wep disable"}, c.wait);
        d.login("set wep disable");
        d.expect("\r\n-> ", kReboot);
        const long long closedAt = d.port.now;
        d.closed();
        // Only a request with the wait flag keeps running after the close.
        if (!d.finished()) {
            // Text 138 is posted when the wait starts.
            EXPECT_EQ(d.port.progressTexts().back(), SkyvaneStrings().Text(138)) << c.name;
            d.elapse(24999);
            // 24999 ms is one short of the first search.
            EXPECT_TRUE(d.port.datagrams.empty()) << c.name;
            d.datagram(testing::SearchReplyAt(testing::kRestartedIp)); // not searched yet
            EXPECT_FALSE(d.finished()) << c.name;
        }
        // Returns at once for an operation already finished, which is how the no-flag case ends
        // with 0 ms and 0 searches. The station case ends at the first window's 25000 ms without
        // searching.
        testing::AnswerRestartSearches(d, c.foundInWindow);
        ASSERT_TRUE(d.finished()) << c.name;
        EXPECT_EQ(d.result().ok, c.ok) << c.name;
        EXPECT_EQ(d.result().messageId, c.ok ? 0 : 106) << c.name;
        EXPECT_EQ(d.port.now - closedAt, c.endMs) << c.name;
        EXPECT_EQ(d.port.datagrams.size(), c.searches) << c.name;
    }
}

TEST(EncryptionType, CancelInEveryState) {
    enum class After { Nothing, Tick, Close };
    struct Case {
        const char* name;
        int chunks; // answers of the session below before the cancel
        After after;
        bool quit;
        // The numbers are the operation's own states as the cases name them: 1 to 3 the login
        // steps, 4 sending, 5 closing after quit, 6 rebooting, 7 waiting, 8 searching.
        int state;
    } cases[] = {
        {"awaiting login", 0, After::Nothing, false, 1},
        {"awaiting password", 1, After::Nothing, false, 2},
        {"awaiting prompt", 2, After::Nothing, false, 3},
        {"sending, then closed", 3, After::Close, true, 4},
        {"sending, then a tick", 3, After::Tick, true, 4},
        {"in the dialogue", 8, After::Tick, true, 4},
        {"rebooting", 12, After::Nothing, false, 6},
        {"waiting for the restart", 13, After::Nothing, false, 7},
        {"searching", 14, After::Nothing, false, 8},
    };
    // After three chunks the first command is out. After eight, the get passphrase answer has sent
    // set passphrase, which waits for its question. After all twelve, reboot has gone out.
    const char* session[] = {"login: ",
                             "Password: ",
                             "\r\n-> ",
                             "\r\n-> ",
                             "\r\n-> ",
                             "\r\n-> ",
                             "\r\n-> ",
                             "get passphrase\r\nPassphrase: x\r\n-> ",
                             "Old Passphrase:",
                             "New Passphrase:",
                             "Type passphrase again to confirm:",
                             "\r\n-> "};
    for (const auto& c : cases) {
        Driver d;
        d.start(8, kTkip, 1);
        for (int i = 0; i < c.chunks && i < 12; ++i)
            d.text(session[i]);
        // There are only twelve text chunks; counts 13 and 14 add the close and then the 25000 ms
        // wait to reach states 7 and 8.
        if (c.chunks >= 13)
            d.closed();
        if (c.chunks >= 14)
            d.elapse(25000);
        ASSERT_EQ(d.state(), c.state) << c.name;
        // Only while sending does a cancel write quit and wait in state 5; in every other state it
        // ends at once with 118.
        d.cancel();
        if (c.quit) {
            EXPECT_EQ(d.state(), 5) << c.name;
            EXPECT_TRUE(d.port.wire.ends_with(kQuit)) << c.name;
            const std::size_t sent = d.port.wire.size();
            d.text("\r\n-> "); // ignored while closing
            d.cancel();        // so is a second cancel
            EXPECT_FALSE(d.finished()) << c.name;
            EXPECT_EQ(d.port.wire.size(), sent) << c.name;
            // The closing state ends on either its 2000 ms tick or the close.
            if (c.after == After::Tick)
                d.elapse(2000);
            else
                d.closed();
        }
        ASSERT_TRUE(d.finished()) << c.name;
        EXPECT_EQ(d.port.results().size(), 1u) << c.name;
        EXPECT_EQ(d.result().messageId, 118) << c.name;
    }
}

// A login that stalls before any text, after login: or after Password: ends with 105 on either a
// close or a 2000 ms silence; the third entry of login is never fed, since chunks stays below 3.
TEST(EncryptionType, LoginThatDoesNotFinishFailsWith105) {
    for (int chunks = 0; chunks < 3; ++chunks) {
        for (const bool close : {false, true}) {
            Driver d;
            d.start(1, {"set wep disable"});
            const char* login[] = {"login: ", "Password: ", "Login incorrect\r\n"};
            for (int i = 0; i < chunks; ++i)
                d.text(login[i]);
            if (close)
                d.closed();
            else
                d.elapse(2000);
            ASSERT_TRUE(d.finished());
            EXPECT_EQ(d.result().messageId, 105);
        }
    }
}

} // namespace
} // namespace skyvane
