// Cordivo's command line: the mode from the first character only, the
// arguments each mode reads, and the exit codes the callers read back.

#include "common/platform/exit_code.h"
#include "cordivo/forms/command_line.h"
#include "cordivo/forms/cordivo_strings.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(CordivoCommandLineTest, ModeAndArguments) {
    namespace fs = std::filesystem;
    struct Case {
        std::vector<std::u16string> arguments;
        CordivoCommandLine expected;
    };
    const Case cases[] = {
        {{}, {0, "", {}, "", ""}},
        {{u"0", u"10.0.0.1"}, {0, "", {}, "", ""}},
        {{u"5"}, {0, "", {}, "", ""}},
        {{u"x", u"10.0.0.1"}, {0, "", {}, "", ""}},
        {{u"1"}, {1, "", {}, "", ""}},
        {{u"1handset", u"ipcl-1.local", u"ignored"}, {1, "ipcl-1.local", {}, "", ""}},
        {{u"2", u"10.0.0.1", u"C:\\fw\\v2.ipc", u"V2.ipc", u"more"},
         {2, "10.0.0.1", fs::path(u"C:\\fw\\v2.ipc"), "", "V2.ipc"}},
        {{u"3", u"10.0.0.1", u"0011223344ab"}, {3, "10.0.0.1", {}, "0011223344ab", ""}},
        {{u"4", u"10.0.0.1", u"C:\\save\\x\\dat_wireless.ini", u"ignored"},
         {4, "10.0.0.1", fs::path(u"C:\\save\\x\\dat_wireless.ini"), "", ""}},
        // A path reaches the program whole, whatever CP932 can hold; a text
        // CP932 cannot hold becomes the mark every check refuses.
        {{u"2", u"10.0.0.1", u"/home/josé/山田/v2.ipc", u"V2é.ipc"},
         {2, "10.0.0.1", fs::path(u"/home/josé/山田/v2.ipc"), "", "\xFF"}},
        {{u"4", u"10.0.0.1", u"/srv/ユーザー/IPCL0011223344AB/dat_sys_0011223344AB.ini"},
         {4, "10.0.0.1", fs::path(u"/srv/ユーザー/IPCL0011223344AB/dat_sys_0011223344AB.ini"), "",
          ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCordivoCommandLine(c.arguments), c.expected)
            << (c.arguments.empty() ? std::string("(none)") : fs::path(c.arguments[0]).string());
    }
}

TEST(CordivoCommandLineTest, ExitCodesReadBackSigned) {
    EXPECT_EQ(ExitCodeForEndFlag(0), 1);
    EXPECT_EQ(ExitCodeForEndFlag(1), -2);
#if defined(_WIN32)
    EXPECT_EQ(SignedExitCode(ExitCodeForEndFlag(1)), -2);
#else
    EXPECT_EQ(SignedExitCode(ExitCodeForEndFlag(1) & 0xFF), -2); // an 8-bit exit status
#endif
}

TEST(CordivoCommandLineTest, ProgramFileNames) {
    for (const char* good : {"a.ipc", ".ipc", "v1.2.ipc"}) {
        EXPECT_TRUE(IsProgramFileName(good)) << good;
    }
    for (const char* bad : {"a.IPC", "a.Ipc", "a.ipc ", "ipc", "a.ipcx", ""}) {
        EXPECT_FALSE(IsProgramFileName(bad)) << bad;
    }
}

} // namespace
} // namespace kit
