/*
 * Drives the save-settings console operation through a scripted device. SetUp points every
 * InFolder<SaveSettingsOperation> at a temporary folder holding a Skyvane.dlf command list. LogIn
 * starts the save and answers the login prompts. Each test then feeds answers and checks the bytes
 * sent back, the single result and the transcript file. The operation sends one listed command per
 * "-> " prompt, finishes with quit, and is done once the connection closes or an elapse of 2000
 * passes; failure cases also check that an earlier save is untouched and no ".partial" file
 * remains.
 */
#include "settings_fixture.h"
#include "skyvane/operations/save_settings_operation.h"

namespace skyvane {
namespace {

using testing::Line;

class SaveSettings : public ::testing::Test {
protected:
    using Driver = testing::FolderDriver<SaveSettingsOperation>;

    void SetUp() override {
        // Folder() is one static shared by every operation of this type, so it must be set before
        // a Driver constructs one. FailsWithOneResult calls SetUp again after each case to restore
        // it.
        testing::InFolder<SaveSettingsOperation>::Folder() = dir.path();
        // Each section sits between two copies of its marker line. As the first two tests show,
        // kind 1 reads the APST_V100 commands (get ssid, show sta, get key) and kind 8 reads the
        // AP_V200 ones.
        dir.Write("Skyvane.dlf",
                  "APST_V100\r\nget ssid\r\nshow sta\r\nget key\r\nAPST_V100\r\n"
                  "AP_V200\r\nconfig wlan 1\r\nget ssid\r\nconfig wlan 0\r\nAP_V200\r\n");
    }
    // Starts a save and logs in; the first command is then on the wire.
    void LogIn(Driver& d, int kind = 1, std::string file = "AP0080451200a1.txt") {
        d.start(testing::Start(code::kStartSaveSettings, testing::Request(kind, std::move(file))));
        // The user name goes out after "login: " and the password after "Password: "; the "-> "
        // prompt then releases the first listed command.
        d.text("login: ");
        d.text("Password: ");
        d.text("\r\n-> ");
    }

    kit::test::TempDir dir;
};

TEST_F(SaveSettings, WritesTheTranscriptOfEveryAnswer) {
    Driver d;
    LogIn(d);
    EXPECT_EQ(d.state(), 4);
    // The answer arrives in pieces; only the prompt line is left out.
    d.expect("get ssid\r\nSSID: off", "");
    // Just under the 2000 that ends a silent wait in the failure cases, so the half-received
    // answer is still awaited.
    d.elapse(1999);
    d.expect("ice\r\nSSID Suppress: Disabled\r\n-", "");
    // The prompt split over two chunks is still recognised, and only then is the next command
    // sent.
    d.expect("> ", Line("show sta"));
    // The first "Aged STA(Deauth):" line goes; the second stays.
    d.expect("show sta\r\nAged STA(Deauth): 1\r\nSTA 0080451200b2\r\nAged STA(Deauth): 2\r\n-> ",
             Line("get key"));
    d.expect("get key\r\nShared Key  1, size  40, 01234abcde\r\n-> ", Line("quit"));
    // After quit the operation stays in state 6 until the connection closes or a tick ends it.
    EXPECT_EQ(d.state(), 6);
    d.closed();
    ASSERT_TRUE(d.finished());
    EXPECT_TRUE(d.result().ok);
    EXPECT_EQ(d.result().code, 0x10000204u);
    EXPECT_EQ(d.result().text, "10.77.0.11");
    // The last write is quit, CR LF and a NUL byte; the length-taking string constructor keeps the
    // NUL that a plain literal would cut off.
    EXPECT_EQ(d.port.wire, Line("admin") + Line("oldpw") + Line("get ssid") + Line("show sta") +
                               Line("get key") + std::string("quit\r\n\0", 7));
    // The file opens with get password and get wep blocks that never went over the wire. Each
    // answer follows without its prompt line and with a blank line after it, and "SSID: off" and
    // "ice" are joined into one line.
    EXPECT_EQ(dir.Read("AP0080451200a1.txt"),
              "get password\r\nPassword: oldpw\r\n\r\nget wep\r\nEncryption: Disabled\r\n\r\n"
              "get ssid\r\nSSID: office\r\nSSID Suppress: Disabled\r\n\r\n"
              "show sta\r\nSTA 0080451200b2\r\nAged STA(Deauth): 2\r\n\r\n"
              "get key\r\nShared Key  1, size  40, 01234abcde\r\n\r\n");
}

TEST_F(SaveSettings, NewerAccessPointsUseTheirOwnSectionAndATickEndsTheClose) {
    Driver d;
    LogIn(d, 8, "AP200080451200a1.txt");
    d.expect("config wlan 1\r\n-> ", Line("get ssid"));
    d.expect("get ssid\r\nSSID: g\r\n-> ", Line("config wlan 0"));
    d.expect("config wlan 0\r\n-> ", std::string("quit\r\n\0", 7));
    d.elapse(2000); // no close after "quit": the tick ends it
    ASSERT_TRUE(d.finished());
    EXPECT_TRUE(d.result().ok);
    // The 66 skipped bytes are the two leading blocks seen in the first test: 14 + 17 + 2 + 9 + 22
    // + 2.
    EXPECT_EQ(dir.Read("AP200080451200a1.txt").substr(66),
              "config wlan 1\r\n\r\nget ssid\r\nSSID: g\r\n\r\nconfig wlan 0\r\n\r\n");
}

TEST_F(SaveSettings, FailsWithOneResult) {
    // How each case is brought to an end after its answers; None means the operation fails on its
    // own without any further input.
    enum class End { Tick, Close, Cancel, CancelThenTick, CancelThenClose, None };
    struct Case {
        const char* name;
        std::string dlf;                  // empty: keep the fixture's
        std::string file;                 // save file name
        std::vector<std::string> answers; // after the login
        End end;
        int message;
        // False when the case expects no connection to be made, checked through connectedIp.
        bool loggedIn = true;
    } cases[] = {
        {"answer without prompt", "", "AP1.txt", {"get ssid\r\nSSID: x\r\n"}, End::Tick, 113},
        {"silent after login", "", "AP1.txt", {}, End::Tick, 105},
        {"closed while listing", "", "AP1.txt", {"get ssid\r\n-> "}, End::Close, 105},
        {"no command list", "-", "AP1.txt", {}, End::None, 119},
        {"section without commands",
         "APST_V100\nAPST_V100\nAP_V200\nx\n",
         "AP1.txt",
         {},
         End::None,
         119},
        {"no section for the kind", "AP_V200\nget ssid\n", "AP1.txt", {}, End::None, 119},
        {"name outside the folder", "", "../AP1.txt", {}, End::None, 119, false},
        {"file cannot be written", "", "full.txt", {}, End::None, 126},
        {"cancel while listing, close", "", "AP1.txt", {}, End::CancelThenClose, 118},
        {"cancel while listing, tick",
         "",
         "AP1.txt",
         {"get ssid\r\n-> "},
         End::CancelThenTick,
         118},
    };
    for (const auto& c : cases) {
#if defined(_WIN32)
        if (c.file == "full.txt")
            continue; // /dev/full is POSIX's
#else
        // The transcript goes to "<name>.partial" first; /dev/full makes its writes fail.
        std::error_code ec;
        // The error code swallows the failure on later rounds, when the link already exists from
        // an earlier case.
        std::filesystem::create_symlink("/dev/full", dir.path() / "full.txt.partial", ec);
#endif
        // A previous good save of the device survives every failure.
        dir.Write("AP1.txt", "previous save");
        // "-" removes the command list outright; an empty dlf keeps the one SetUp wrote.
        if (c.dlf == "-")
            std::filesystem::remove(dir.path() / "Skyvane.dlf");
        else if (!c.dlf.empty())
            dir.Write("Skyvane.dlf", c.dlf);
        Driver d;
        LogIn(d, 1, c.file);
        for (const auto& answer : c.answers)
            d.text(answer);
        const bool cancelled = c.end == End::CancelThenTick || c.end == End::CancelThenClose;
        // A cancel after login sends quit and waits in state 5; the result only comes with the
        // tick or close that follows.
        if (cancelled) {
            d.cancel();
            EXPECT_EQ(d.state(), 5) << c.name;
            EXPECT_TRUE(d.port.wire.ends_with(std::string("quit\r\n\0", 7))) << c.name;
            d.text("quit\r\n"); // ignored while closing
        }
        if (c.end == End::Tick || c.end == End::CancelThenTick)
            d.elapse(2000);
        if (c.end == End::Close || c.end == End::CancelThenClose)
            d.closed();
        ASSERT_TRUE(d.finished()) << c.name;
        // Exactly one result, even when a cancel is followed by a tick or a close.
        EXPECT_EQ(d.port.results().size(), 1u) << c.name;
        EXPECT_EQ(d.result().messageId, c.message) << c.name;
        // The device address from the request comes back as the text on failure too.
        EXPECT_EQ(d.result().text, "10.77.0.11") << c.name;
        EXPECT_EQ(d.port.connectedIp.empty(), !c.loggedIn) << c.name;
        EXPECT_EQ(dir.Read("AP1.txt"), "previous save") << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "AP1.txt.partial")) << c.name;
        // Restores the command list and the folder, which a case may have changed, before the next
        // case runs.
        SetUp();
    }
}

// Cancels with none, one or both login prompts answered; unlike a cancel after login, this
// finishes at once with no tick or close.
TEST_F(SaveSettings, CancelInEveryLoginStep) {
    for (int answered = 0; answered < 3; ++answered) {
        Driver d;
        d.start(testing::Start(code::kStartSaveSettings, testing::Request(1, "AP1.txt")));
        const char* prompts[] = {"login: ", "Password: "};
        for (int i = 0; i < answered && i < 2; ++i)
            d.text(prompts[i]);
        d.cancel();
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(d.result().messageId, 118);
    }
}

} // namespace
} // namespace skyvane
