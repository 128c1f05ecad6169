/*
 * Tests the settings file the three programs share: password scrambling, the two server address
 * rules, loading with each program's checks, and saving. Each test first builds settings with
 * InitialSharedSettings for one program. It then points them at a temporary directory with
 * LocateSettingsFileIn, so Skyvane.ini is read and written there. A rejected load leaves the
 * settings as they were, apart from the debug flag for Cordivo. Saving writes keys in a fixed
 * order through a replaceable writer and stops at the first failed write.
 */
#include "common/settings/shared_settings.h"
#include "common/text/cp932.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <vector>

namespace kit {
namespace {

using test::TempDir;

TEST(ScramblePassword, SubstitutionIsItsOwnInverse) {
    // The substitution swaps bytes in pairs: 'a' and '3', 'b' and '4', 'c' and '5', '#' and 'Q',
    // 'P' and '~'. Space, '!' and '"' map to themselves, so applying it twice restores the input.
    EXPECT_EQ(ScramblePassword("abc"), "345");
    EXPECT_EQ(ScramblePassword("345"), "abc");
    EXPECT_EQ(ScramblePassword(" !\"\" !"), " !\"\" !");
    EXPECT_EQ(ScramblePassword("#PQ~"), "Q~#P");
    const std::string japanese = Sjis("ﾊﾟｽﾜｰﾄﾞ"); // bytes above 0x7F stay
    EXPECT_EQ(ScramblePassword(japanese), japanese);
    std::string all;
    // All 256 byte values, zero included, must survive two passes unchanged.
    for (int c = 0; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(ScramblePassword(ScramblePassword(all)), all);
}

TEST(ServerAddressRules, BothRules) {
    struct Case {
        const char* address;
        bool launcher; // Trelliq and Cordivo
        bool skyvane;
    };
    // The launcher rule takes an empty address, or four dot-separated numbers of at most 255 with
    // leading zeros allowed. It rejects "0000000000001.1.1.1" although each part's value is at
    // most 255. The Skyvane rule rejects the empty string, accepts "...", and rejects addresses in
    // which only some parts are empty.
    for (const Case& c : {
             Case{"", true, false},
             Case{"...", false, true},
             Case{"1.2.3", false, false},
             Case{"1.2.3.4", true, true},
             Case{"1.2.3.256", false, false},
             Case{"256.1.1.1", false, false},
             Case{"192.168.001.010", true, true},
             Case{"1.2.3.4.", false, false},
             Case{".1.2.3", false, false},
             Case{"1..2.3", false, false},
             Case{"1.2.3.a", false, false},
             Case{"0.0.0.0", true, true},
             Case{"0000000000001.1.1.1", false, true}, // Skyvane has no length limit
             Case{"99999999999.1.1", false, false},
         }) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsValidServerAddress(c.address), c.launcher);
        EXPECT_EQ(IsValidSkyvaneServerAddress(c.address), c.skyvane);
    }
}

// One settings file, loaded by each program from the same initial values.
struct LoadCase {
    const char* name;
    const char* file; // nullptr: no file
    // Whether Trelliq accepts the file; the next two fields say the same for Skyvane and Cordivo.
    bool trelliq;
    bool skyvane;
    bool cordivo;
};

class SharedSettingsLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SharedSettingsLoad, AcceptsOrKeepsEverything) {
    const LoadCase& c = GetParam();
    TempDir dir;
    if (c.file) {
        dir.Write("Skyvane.ini", c.file);
    }
    const std::pair<SettingsProgram, bool> programs[] = {{SettingsProgram::Trelliq, c.trelliq},
                                                         {SettingsProgram::Skyvane, c.skyvane},
                                                         {SettingsProgram::Cordivo, c.cordivo}};
    for (const auto& [program, accepted] : programs) {
        SCOPED_TRACE(static_cast<int>(program));
        SharedSettings settings = InitialSharedSettings(program);
        // The marker shows whether an accepted load really read the file: every case a program
        // accepts carries a USRNAME.
        settings.userName = "before";
        // Locating comes before the copy, so the expected unchanged settings already hold the
        // located file.
        LocateSettingsFileIn(settings, dir.path());
        SharedSettings untouched = settings;
        if (program == SettingsProgram::Cordivo) {
            untouched.debugFlag = 1; // adopted regardless of the checks
        }
        EXPECT_EQ(LoadSharedSettings(program, settings), accepted);
        if (!accepted) {
            // A rejected load must leave every field as it was, so no partly read file reaches the
            // program.
            EXPECT_EQ(settings, untouched);
        } else {
            EXPECT_NE(settings.userName, "before");
        }
    }
}

// Every case below carries DEBUG_FLG=1 unless it has no file at all.
#define GOOD_FTP "[FTP]\nSRVNAME=192.168.1.10\nUSRNAME=admin\nPWD=345\nIMGPATH=/fw/img.bin\n"
#define DEBUG_ON "[DEBUG]\nDEBUG_FLG=1\n"

// Ports 0 and 65536, a short server address, an octet of 256, a user name with a byte above 0x7F,
// and the password with one character more than password_32 fail all three programs. PORT2NO=0 and
// COM ports 0 or 10 fail Trelliq and Cordivo only. An empty server, a space in the user name, the
// long image path and VIEWCHANGE=2 fail Skyvane only. Each case name becomes the test name, so
// names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Rules, SharedSettingsLoad,
    ::testing::Values(
        LoadCase{"good", GOOD_FTP DEBUG_ON, true, true, true},
        LoadCase{"dots_only", "[FTP]\nSRVNAME=...\nUSRNAME=u\n" DEBUG_ON, false, true, false},
        LoadCase{"empty_server", "[FTP]\nSRVNAME=\nUSRNAME=u\n" DEBUG_ON, true, false, true},
        LoadCase{"short_server", "[FTP]\nSRVNAME=1.2.3\nUSRNAME=u\n" DEBUG_ON, false, false, false},
        LoadCase{"octet_256", "[FTP]\nSRVNAME=1.2.3.256\nUSRNAME=u\n" DEBUG_ON, false, false,
                 false},
        LoadCase{"leading_zeros", "[FTP]\nSRVNAME=192.168.001.010\nUSRNAME=u\n" DEBUG_ON, true,
                 true, true},
        LoadCase{"port_0", "[SOCK]\nPORTNO=0\n" GOOD_FTP DEBUG_ON, false, false, false},
        LoadCase{"port_65536", "[SOCK]\nPORTNO=65536\n" GOOD_FTP DEBUG_ON, false, false, false},
        LoadCase{"port2_0", "[SOCK]\nPORT2NO=0\n" GOOD_FTP DEBUG_ON, false, true, false},
        LoadCase{"com_0", "[USB]\nPORTNO=0\n" GOOD_FTP DEBUG_ON, false, true, false},
        LoadCase{"com_10", "[USB]\nPORTNO=10\n" GOOD_FTP DEBUG_ON, false, true, false},
        LoadCase{"space_in_user", "[FTP]\nSRVNAME=1.2.3.4\nUSRNAME=field user\n" DEBUG_ON, true,
                 false, true},
        LoadCase{"japanese_user", "[FTP]\nSRVNAME=1.2.3.4\nUSRNAME=\x83\x41\n" DEBUG_ON, false,
                 false, false},
        LoadCase{"image_path_40",
                 "[FTP]\nSRVNAME=1.2.3.4\nUSRNAME=u\nIMGPATH=/firmware/images/access-point/"
                 "v2.bin\n" DEBUG_ON,
                 true, false, true},
        LoadCase{"password_33",
                 "[FTP]\nSRVNAME=1.2.3.4\nUSRNAME=u\n"
                 "PWD=333333333333333333333333333333333\n" DEBUG_ON,
                 false, false, false},
        LoadCase{"password_32",
                 "[FTP]\nSRVNAME=1.2.3.4\nUSRNAME=u\n"
                 "PWD=33333333333333333333333333333333\n" DEBUG_ON,
                 true, true, true},
        LoadCase{"viewchange_2", "[AUTOMATIC]\nVIEWCHANGE=2\n" GOOD_FTP DEBUG_ON, true, false,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SharedSettingsLoadValues, NoFileGivesEachProgramItsDefaults) {
    TempDir dir;
    SharedSettings trelliq = InitialSharedSettings(SettingsProgram::Trelliq);
    LocateSettingsFileIn(trelliq, dir.path());
    // With no file Trelliq keeps its initial values and the load still succeeds.
    ASSERT_TRUE(LoadSharedSettings(SettingsProgram::Trelliq, trelliq));
    EXPECT_EQ(trelliq.port, 60060);
    EXPECT_EQ(trelliq.port2, 60061);
    EXPECT_EQ(trelliq.comPort, 1);
    EXPECT_EQ(trelliq.serverAddress, "");

    SharedSettings skyvane = InitialSharedSettings(SettingsProgram::Skyvane);
    LocateSettingsFileIn(skyvane, dir.path());
    // Skyvane reports failure for the same empty directory, yet still holds its initial port and
    // view setting.
    EXPECT_FALSE(LoadSharedSettings(SettingsProgram::Skyvane, skyvane));
    EXPECT_EQ(skyvane.port, 60060);
    EXPECT_EQ(skyvane.viewChange, 1);
}

TEST(SharedSettingsLoadValues, ReadsEveryKeyAndUnscramblesThePassword) {
    TempDir dir;
    // PORTNO appears under both SOCK and USB, and each section gives its own value: 61000 for the
    // port and 3 for the COM port.
    dir.Write("Skyvane.ini", "[SOCK]\r\nPORTNO=61000\r\nPORT2NO=61001\r\n" GOOD_FTP
                             "[USB]\r\nPORTNO=3\r\n[AUTOMATIC]\r\nVIEWCHANGE=0\r\n"
                             "[DEBUG]\r\nDEBUG_FLG=1\r\n");
    SharedSettings cordivo = InitialSharedSettings(SettingsProgram::Cordivo);
    LocateSettingsFileIn(cordivo, dir.path());
    ASSERT_TRUE(LoadSharedSettings(SettingsProgram::Cordivo, cordivo));
    EXPECT_EQ(cordivo.port, 61000);
    EXPECT_EQ(cordivo.port2, 61001);
    EXPECT_EQ(cordivo.serverAddress, "192.168.1.10");
    EXPECT_EQ(cordivo.userName, "admin");
    // The stored PWD=345 is unscrambled back to "abc".
    EXPECT_EQ(cordivo.password, "abc");
    EXPECT_EQ(cordivo.imagePath, "/fw/img.bin");
    EXPECT_EQ(cordivo.comPort, 3);
    EXPECT_EQ(cordivo.debugFlag, 1);

    SharedSettings skyvane = InitialSharedSettings(SettingsProgram::Skyvane);
    LocateSettingsFileIn(skyvane, dir.path());
    ASSERT_TRUE(LoadSharedSettings(SettingsProgram::Skyvane, skyvane));
    EXPECT_EQ(skyvane.port, 61000);
    EXPECT_EQ(skyvane.viewChange, 0);
    EXPECT_EQ(skyvane.password, "abc");
}

// Whatever folder the kit lives in, its settings file is found and kept.
TEST(SharedSettingsSave, WritesInOrderAndRoundTrips) {
    for (const std::string& folder : test::kProgramFolderNames) {
        SCOPED_TRACE(folder);
        TempDir dir(folder);
        dir.Write("Skyvane.ini", "[AUTOMATIC]\r\nVIEWCHANGE=0\r\n[DEBUG]\r\nDEBUG_FLG=1\r\n");
        SharedSettings settings = InitialSharedSettings(SettingsProgram::Trelliq);
        LocateSettingsFileIn(settings, dir.path());
        settings.port = 60070;
        settings.port2 = 60071;
        settings.serverAddress = "10.0.0.1";
        settings.userName = "ftp";
        settings.password = "abc";
        settings.imagePath = "img/ap.bin";
        settings.comPort = 4;
        ASSERT_TRUE(SaveSharedSettings(settings));
        // Existing sections stay first, and new ones follow in the order SOCK, FTP, USB with CRLF
        // line ends. Trelliq's save leaves VIEWCHANGE and DEBUG_FLG as they were, and the reloaded
        // copy equals what was saved.
        EXPECT_EQ(dir.Read("Skyvane.ini"),
                  "[AUTOMATIC]\r\nVIEWCHANGE=0\r\n[DEBUG]\r\nDEBUG_FLG=1\r\n"
                  "[SOCK]\r\nPORTNO=60070\r\nPORT2NO=60071\r\n"
                  "[FTP]\r\nSRVNAME=10.0.0.1\r\nUSRNAME=ftp\r\nPWD=345\r\n"
                  "IMGPATH=img/ap.bin\r\n[USB]\r\nPORTNO=4\r\n");
        SharedSettings loaded = InitialSharedSettings(SettingsProgram::Trelliq);
        LocateSettingsFileIn(loaded, dir.path());
        ASSERT_TRUE(LoadSharedSettings(SettingsProgram::Trelliq, loaded));
        EXPECT_EQ(loaded, settings);
    }
}

TEST(SharedSettingsSave, StopsAtTheFirstFailedWrite) {
    TempDir dir;
    SharedSettings settings = InitialSharedSettings(SettingsProgram::Trelliq);
    LocateSettingsFileIn(settings, dir.path());
    settings.port = 1;
    settings.port2 = 2;
    settings.serverAddress = "1.2.3.4";
    settings.userName = "u";
    settings.comPort = 9;
    std::vector<std::string> attempted;
    // The writer records each attempt and fails on PWD. The list then shows the write order, and
    // that nothing after the failure is tried.
    const ProfileWriter failOnPassword = [&](const std::filesystem::path& file,
                                             std::string_view section, std::string_view key,
                                             std::string_view value) {
        attempted.push_back(std::string(section) + "/" + std::string(key));
        return key != "PWD" && WriteProfileString(file, section, key, value);
    };
    EXPECT_FALSE(SaveSharedSettings(settings, failOnPassword));
    EXPECT_EQ(attempted, (std::vector<std::string>{"SOCK/PORTNO", "SOCK/PORT2NO", "FTP/SRVNAME",
                                                   "FTP/USRNAME", "FTP/PWD"}));
    // Keys written before the failure stay in the file; nothing is rolled back.
    EXPECT_EQ(dir.Read("Skyvane.ini"),
              "[SOCK]\r\nPORTNO=1\r\nPORT2NO=2\r\n[FTP]\r\nSRVNAME=1.2.3.4\r\nUSRNAME=u\r\n");
}

TEST(SharedSettingsSave, ReadOnlyFileFails) {
    TempDir dir;
    const auto file = dir.Write("Skyvane.ini", "[SOCK]\r\nPORTNO=5\r\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    SharedSettings settings = InitialSharedSettings(SettingsProgram::Trelliq);
    LocateSettingsFileIn(settings, dir.path());
    settings.port = 6;
    // The first key written already fails, so the old content is kept.
    EXPECT_FALSE(SaveSharedSettings(settings));
    EXPECT_EQ(dir.Read("Skyvane.ini"), "[SOCK]\r\nPORTNO=5\r\n");
}

} // namespace
} // namespace kit
