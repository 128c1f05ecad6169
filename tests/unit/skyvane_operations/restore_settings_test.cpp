/*
 * Tests RestoreSettingsOperation with settings files in a temporary folder, run over the fake
 * console. SetUp writes one access point file and one station file. Start sends a restore request
 * naming a kind and a file. ToFirstSetting, ToPassphraseConfirmation and ToReboot replay the
 * login, the password change and the settings up to fixed points. The tests follow file lines into
 * commands and check deadlines, settings that depend on the kind, the restart wait and search,
 * single failure results, file checks made before anything changes, and cancel in every state.
 */
#include "restart_search.h"
#include "settings_fixture.h"
#include "skyvane/operations/restore_settings_operation.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane {
namespace {

using testing::Line;

// Kept with its NUL as 9 bytes, so the wire's tail can be compared byte for byte.
const std::string kReboot("reboot\r\n\0", 9);
const std::string kQuit("quit\r\n\0", 7);

// A saved access point: header, a key, a RADIUS secret and a passphrase.
const std::string kApFile = "get password\r\nPassword: newpw\r\n\r\nget wep\r\n"
                            "Encryption: Disabled\r\n\r\nget ssid\r\nSSID: office\r\n"
                            "Shared Key  1, size  40, 01234abcde\r\nChannel: 6\r\n"
                            "RADIUS Secret: newsec\r\nPassphrase  newphrase\r\n-> \r\n";

class RestoreSettings : public ::testing::Test {
protected:
    using Driver = testing::FolderDriver<RestoreSettingsOperation>;

    // Points the operation's folder at this test's directory before any Start.
    void SetUp() override {
        testing::InFolder<RestoreSettingsOperation>::Folder() = dir.path();
        // An XY prefix and a path containing .. are refused later in this file.
        dir.Write("AP0080451200a1.txt", kApFile);
        dir.Write("ST0080451200b2.txt",
                  "get password\r\nPassword: stpw\r\n\r\nget wep\r\n"
                  "Encryption: Disabled\r\n\r\nSSID: office\r\nChannel: 6\r\n");
    }
    void Start(Driver& d, int kind, const std::string& file, int wait = 0) {
        d.start(testing::Start(code::kStartRestoreSettings, testing::Request(kind, file, wait)));
    }
    // Logs in and runs the password change up to the first setting of the file.
    void ToFirstSetting(Driver& d, int kind = 1, const std::string& file = "AP0080451200a1.txt",
                        int wait = 0) {
        Start(d, kind, file, wait);
        d.expect("login: ", Line("admin"));
        // oldpw is the login password, and it also answers Old Password below.
        d.expect("Password: ", Line("oldpw"));
        d.expect("\r\n-> ", Line("set password"));
        d.expect("set password\r\nOld Password: ", Line("oldpw"));
        // The new password comes from the file's Password line: newpw for the AP file, stpw for
        // the station file.
        d.expect("\r\nNew Password: ", Line(file[0] == 'S' ? "stpw" : "newpw"));
        d.expect("\r\nType password again to confirm: ", Line(file[0] == 'S' ? "stpw" : "newpw"));
        // Only an access point file restored with a kind other than 2 clears the two lists;
        // otherwise an empty line goes out at each of those steps.
        const bool accessPointFile = kind != 2 && file[0] == 'A';
        d.expect("\r\nPassword confirmed\r\n-> ", Line(accessPointFile ? "del spec all" : ""));
        d.expect("\r\n-> ", Line(accessPointFile ? "del acl all" : ""));
        // State 4 is reached after the list steps, before the first file setting.
        EXPECT_EQ(d.state(), 4);
        // The file's "Encryption: Disabled" becomes set wep disable.
        d.expect("\r\n-> ", Line("set wep disable"));
    }
    // Sends the rest of the AP file into an access point up to the passphrase
    // confirmation.
    void ToPassphraseConfirmation(Driver& d) {
        d.expect("set wep disable\r\n-> ", Line("set ssid office"));
        // The Shared Key line keeps its double spaces in the command, and a second command then
        // makes key 1 the default.
        d.expect("set ssid office\r\n-> ", Line("set key  1  40 01234abcde"));
        d.expect("set key  1  40 01234abcde\r\n-> ", Line("set key 1 default"));
        d.expect("set key 1 default\r\n", ""); // incomplete: waits for the prompt
        // 1999 ms is one short of the 2000 ms line deadline.
        d.elapse(1999);
        d.expect("-> ", Line("set channel 6"));
        // The RADIUS Secret line is not sent directly: the current secret is read first.
        d.expect("set channel 6\r\n-> ", Line("get radiussecret"));
        d.expect("get radiussecret\r\nRADIUS Secret: oldsec\r\n-> ", Line("set radiussecret"));
        // oldsec, the value read back, answers the old-secret question, and newsec from the file
        // answers the next two.
        d.expect("set radiussecret\r\nOld RADIUS shared secret:", Line("oldsec"));
        d.expect("\r\nNew RADIUS shared secret:", Line("newsec"));
        d.expect("\r\nType RADIUS secret again to confirm:", Line("newsec"));
        // The same read-then-set exchange follows for the passphrase.
        d.expect("\r\n-> ", Line("get passphrase"));
        d.expect("get passphrase\r\nPassphrase: oldphrase\r\n-> ", Line("set passphrase"));
        d.expect("set passphrase\r\nOld Passphrase:", Line("oldphrase"));
        d.expect("\r\nNew Passphrase:", Line("newphrase"));
        d.expect("\r\nType passphrase again to confirm:", Line("newphrase"));
    }
    // Sends the rest of the AP file into an access point up to "reboot".
    void ToReboot(Driver& d) {
        ToPassphraseConfirmation(d);
        d.elapse(4999); // the passphrase may take up to 5000 ms
        // State 6 is rebooting.
        d.expect("\r\n-> ", kReboot);
        EXPECT_EQ(d.state(), 6);
    }

    kit::test::TempDir dir;
};

TEST_F(RestoreSettings, RestoresAnAccessPointThroughEveryDialogue) {
    Driver d;
    ToFirstSetting(d);
    ToReboot(d);
    d.text("reboot\r\n"); // ignored
    // Without the wait flag, the close ends the operation with success.
    d.closed();
    ASSERT_TRUE(d.finished());
    EXPECT_TRUE(d.result().ok);
    EXPECT_EQ(d.result().code, 0x10000205u);
    EXPECT_EQ(d.result().text, "10.77.0.11");
    EXPECT_EQ(d.port.progressTexts(), std::vector<std::string>{SkyvaneStrings().Text(135)});
    EXPECT_TRUE(d.port.datagrams.empty());
}

// Each line sent has one deadline from its send, 2000 ms and 5000 ms for the
// passphrase confirmation: text that comes without the prompt does not move it.
TEST_F(RestoreSettings, EachLineHasOneDeadlineFromItsSend) {
    using Chunks = std::vector<std::pair<long long, std::string>>;
    struct Case {
        const char* name;
        bool confirmation; // the line is the passphrase confirmation, else the first setting
        Chunks chunks;     // at ms after the send
        long long failsAt; // ms after the send of the 105; -1: the next line goes out
    } cases[] = {
        {"echo first, prompt too late",
         false,
         {{1000, "set wep disable\r\n"}, {1900, "ok\r\n"}, {2500, "-> "}},
         2000},
        {"a console that drips", false, {{1900, "."}, {3800, "."}, {5700, "."}}, 2000},
        {"confirmation echoed at once, prompt after 4 s", true, {{0, "\r\n"}, {4000, "-> "}}, -1},
        {"confirmation dripping", true, {{1900, "*"}, {3800, "*"}, {5700, "*"}}, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d;
        ToFirstSetting(d);
        if (c.confirmation)
            ToPassphraseConfirmation(d);
        const long long until = c.failsAt >= 0 ? 10000 : c.chunks.back().first;
        // In "a console that drips" the dots at 1900 and 3800 ms do not move the deadline, so the
        // failure falls at 2000; in "confirmation dripping" it falls at 5000.
        EXPECT_EQ(d.play(c.chunks, until), c.failsAt);
        if (c.failsAt >= 0)
            EXPECT_EQ(d.result().messageId, 105);
        else
            EXPECT_TRUE(d.port.wire.ends_with(kReboot));
    }
}

TEST_F(RestoreSettings, OtherFamilySendsOnlyCommonSettings) {
    // An AP file on a station: no list commands, no channel (access points only).
    Driver d;
    // With kind 2, empty lines take the place of the two list commands.
    ToFirstSetting(d, 2, "AP0080451200a1.txt");
    d.expect("set wep disable\r\n-> ", Line("set ssid office"));
    d.expect("set ssid office\r\n-> ", Line("set key  1  40 01234abcde"));
    d.expect("\r\n-> ", Line("set key 1 default"));
    // Right after set key 1 default comes reboot, so channel, RADIUS secret and passphrase are all
    // skipped for kind 2.
    d.expect("\r\n-> ", kReboot);
    d.closed();
    ASSERT_TRUE(d.finished());
    EXPECT_TRUE(d.result().ok);
}

TEST_F(RestoreSettings, WaitsForTheRestartAndSearches) {
    struct Case {
        const char* name;
        int kind;
        int replyAfterSearches; // 0: never
        bool ok;
        long long endMs; // virtual time after the close
        std::size_t searches;
    } cases[] = {
        {"station ends after the wait", 2, 0, true, 25000, 0},
        {"found by the first search", 1, 1, true, 25000, 1},
        {"found by the last retry", 8, 8, true, 25000 + 7 * 2000, 8},
        {"never found", 1, 0, false, 25000 + 8 * 2000, 8},
    };
    for (const auto& c : cases) {
        Driver d;
        const std::string file = c.kind == 2 ? "ST0080451200b2.txt" : "AP0080451200a1.txt";
        Start(d, c.kind, file, 1);
        // Answers each step with the text that moves it on, without checking what was sent.
        for (const char* step :
             {"login: ", "Password: ", "\r\n-> ", "Old Password: ", "New Password: ",
              "Type password again to confirm: ", "Password confirmed\r\n-> ", "\r\n-> ", "\r\n-> ",
              "\r\n-> ", "\r\n-> ", "\r\n-> ", "\r\n-> "})
            d.text(step);
        // Kinds other than 2 also run the RADIUS secret and passphrase dialogues before reboot.
        if (c.kind != 2) {
            d.text("RADIUS Secret: s\r\n-> ");
            for (const char* step :
                 {"Old RADIUS shared secret:", "New RADIUS shared secret:",
                  "Type RADIUS secret again to confirm:", "\r\n-> ", "\r\nPassphrase: p\r\n-> ",
                  "Old Passphrase:", "New Passphrase:", "Type passphrase again to confirm:",
                  "\r\n-> "})
                d.text(step);
        }
        ASSERT_EQ(d.state(), 6) << c.name;
        ASSERT_TRUE(d.port.wire.ends_with(kReboot)) << c.name;
        const long long closedAt = d.port.now;
        d.closed();
        // With the wait flag, the close enters state 7 and posts text 138.
        EXPECT_EQ(d.state(), 7) << c.name;
        EXPECT_EQ(d.port.progressTexts().back(), SkyvaneStrings().Text(138)) << c.name;
        d.elapse(24999);
        EXPECT_TRUE(d.port.datagrams.empty()) << c.name;
        // A find in window 8 ends at 25000 + 7 × 2000 = 39000 ms; no find ends at 41000 ms with
        // 106 after eight searches.
        testing::AnswerRestartSearches(d, c.replyAfterSearches);
        ASSERT_TRUE(d.finished()) << c.name;
        EXPECT_EQ(d.result().ok, c.ok) << c.name;
        EXPECT_EQ(d.result().messageId, c.ok ? 0 : 106) << c.name;
        EXPECT_EQ(d.port.now - closedAt, c.endMs) << c.name;
        EXPECT_EQ(d.port.datagrams.size(), c.searches) << c.name;
        for (const auto& [bytes, to] : d.port.datagrams)
            EXPECT_EQ(to, "") << c.name; // broadcast
    }
}

TEST_F(RestoreSettings, FailsWithOneResultAndStops) {
    enum class End { Tick, Close, None };
    // An error word in a reply gives 121, with nothing sent after it. Silence, an early close, a
    // prompt where the secret dialogue's question was due and a missing close after reboot give
    // 105.
    struct Case {
        const char* name;
        std::string file;
        std::string content;              // written as `file` unless empty
        std::vector<std::string> answers; // after the first setting went out
        End end;
        int message;
        bool reachesSettings = true;
    } cases[] = {
        {"error word stops the restore",
         "AP0080451200a1.txt",
         "",
         {"set wep disable\r\nInvalid command\r\n-> "},
         End::None,
         121},
        {"silent after a setting", "AP0080451200a1.txt", "", {}, End::Tick, 105},
        {"closed before reboot", "AP0080451200a1.txt", "", {"\r\n-> "}, End::Close, 105},
        {"unexpected answer in the secret dialogue",
         "AP0080451200a1.txt",
         "",
         {"\r\n-> ", "\r\n-> ", "\r\n-> ", "\r\n-> ", "\r\n-> ", "RADIUS Secret: x\r\n-> ",
          "set radiussecret\r\n-> "},
         End::None,
         105},
        {"no close after reboot", "ST0080451200b2.txt", "", {"\r\n-> ", "\r\n-> "}, End::Tick, 105},
    };
    for (const auto& c : cases) {
        Driver d;
        ToFirstSetting(d, 1, c.file);
        const std::size_t sentBefore = d.port.wire.size();
        for (const auto& answer : c.answers)
            d.text(answer);
        if (c.end == End::Tick)
            d.elapse(2000);
        if (c.end == End::Close)
            d.closed();
        ASSERT_TRUE(d.finished()) << c.name;
        EXPECT_EQ(d.port.results().size(), 1u) << c.name;
        EXPECT_EQ(d.result().messageId, c.message) << c.name;
        // Only the error-word case is checked for sending nothing more.
        if (c.message == 121)
            EXPECT_EQ(d.port.wire.size(), sentBefore) << c.name;
    }
}

TEST_F(RestoreSettings, RefusesBadFilesBeforeChangingAnything) {
    dir.Write("APnopw.txt", "SSID: x\r\n");
    dir.Write("APlong.txt", "Password: p\r\nSSID: " + std::string(1100, 'x') + "\r\n");
    // The files lack a Password line, carry an 1100-character SSID, or hold a bare CR inside a
    // value followed by another command.
    dir.Write("APbreak.txt", "Password: p\r\nSSID: x\r\nSSID: a\rdel acl all\r\n");
    struct Case {
        const char* file;
        int message;
        bool connects;
    } cases[] = {
        {"XY0080451200a1.txt", 112, false}, {"AP/../ST.txt", 112, false},
        {"APmissing.txt", 119, true},       {"APnopw.txt", 119, true},
        {"APlong.txt", 121, true},          {"APbreak.txt", 121, true},
    };
    for (const auto& c : cases) {
        Driver d;
        Start(d, 1, c.file);
        d.text("login: ");
        d.text("Password: ");
        // Login text is fed to every case; for files refused at start it does nothing, because the
        // operation is already gone.
        d.text("\r\n-> ");
        ASSERT_TRUE(d.finished()) << c.file;
        EXPECT_EQ(d.result().messageId, c.message) << c.file;
        EXPECT_EQ(!d.port.connectedIp.empty(), c.connects) << c.file;
        // Name checks (112) run before connecting. Content checks (119, 121) run after login but
        // before set password, so only the two login lines are on the wire.
        EXPECT_EQ(d.port.wire, c.connects ? Line("admin") + Line("oldpw") : "") << c.file;
    }
}

TEST_F(RestoreSettings, CancelInEveryState) {
    enum class After { Nothing, Tick, Close };
    struct Case {
        const char* name;
        int chunks; // answers of the scripted session below before the cancel
        After after;
        bool quit;
    } cases[] = {
        {"awaiting login", 0, After::Nothing, false},
        {"awaiting password", 1, After::Nothing, false},
        {"awaiting prompt", 2, After::Nothing, false},
        {"changing the password", 4, After::Nothing, false},
        {"sending, closed", 9, After::Close, true},
        {"sending, tick", 9, After::Tick, true},
        {"rebooting", 12, After::Nothing, false},
        {"waiting for the restart", -1, After::Nothing, false},
        {"searching", -2, After::Nothing, false},
    };
    // For the station file with kind 2: the third chunk sends set password, the next ones run its
    // dialogue, and later prompts send the settings and then reboot.
    const char* session[] = {"login: ",
                             "Password: ",
                             "\r\n-> ",
                             "Old Password: ",
                             "New Password: ",
                             "Type password again to confirm: ",
                             "Password confirmed\r\n-> ",
                             "\r\n-> ",
                             "\r\n-> ",
                             "\r\n-> ",
                             "\r\n-> ",
                             "\r\n-> "};
    for (const auto& c : cases) {
        Driver d;
        Start(d, 2, "ST0080451200b2.txt", 1);
        // A negative count means the whole session, which leaves the operation in state 6.
        const int chunks = c.chunks < 0 ? 12 : c.chunks;
        for (int i = 0; i < chunks; ++i)
            d.text(session[i]);
        if (c.chunks < 0) {
            ASSERT_EQ(d.state(), 6) << c.name;
            // The close starts the restart wait, state 7.
            d.closed();
        }
        if (c.chunks == -2) {
            // A station is not searched for; an access point is: use kind 1.
            Driver ap;
            Start(ap, 1, "ST0080451200b2.txt", 1);
            for (int i = 0; i < 7; ++i)
                ap.text(session[i]);
            for (int i = 0; i < 4; ++i)
                ap.text("\r\n-> ");
            ap.closed();
            // 25000 ms takes the access point past the wait into its first search, state 8.
            ap.elapse(25000);
            ASSERT_EQ(ap.state(), 8) << c.name;
            ap.cancel();
            ASSERT_TRUE(ap.finished()) << c.name;
            EXPECT_EQ(ap.result().messageId, 118) << c.name;
            continue;
        }
        // A cancel during the password dialogue ends at once like one during the login; only the
        // settings phase writes quit.
        d.cancel();
        if (c.quit) {
            EXPECT_EQ(d.state(), 5) << c.name;
            EXPECT_TRUE(d.port.wire.ends_with(kQuit)) << c.name;
            d.text("\r\n-> "); // ignored while closing
            d.cancel();        // so is a second cancel
            EXPECT_FALSE(d.finished()) << c.name;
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

} // namespace
} // namespace skyvane
