// Cordivo's command line: the mode from the first character only, the
// arguments each mode reads, and the exit codes the callers read back.

#include "common/platform/exit_code.h"
#include "cordivo/forms/command_line.h"
#include "cordivo/forms/cordivo_strings.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(CordivoCommandLineTest, ModeAndArguments) {
    struct Case {
        std::vector<std::string> arguments;
        CordivoCommandLine expected;
    };
    const Case cases[] = {
        {{}, {0, "", "", ""}},
        {{"0", "10.0.0.1"}, {0, "", "", ""}},
        {{"5"}, {0, "", "", ""}},
        {{"x", "10.0.0.1"}, {0, "", "", ""}},
        {{"1"}, {1, "", "", ""}},
        {{"1handset", "ipcl-1.local", "ignored"}, {1, "ipcl-1.local", "ignored", ""}},
        {{"2", "10.0.0.1", "C:\\fw\\v2.ipc", "V2.ipc", "more"},
         {2, "10.0.0.1", "C:\\fw\\v2.ipc", "V2.ipc"}},
        {{"3", "10.0.0.1", "0011223344ab"}, {3, "10.0.0.1", "0011223344ab", ""}},
        {{"4", "10.0.0.1", "C:\\save\\x\\dat_wireless.ini", "ignored"},
         {4, "10.0.0.1", "C:\\save\\x\\dat_wireless.ini", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCordivoCommandLine(c.arguments), c.expected)
            << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    }
}

TEST(CordivoCommandLineTest, DataFolderOfADataFile) {
    EXPECT_EQ(DataFolderOf("C:\\save\\IPCL0011\\dat.ini"), "C:\\save\\IPCL0011\\");
    EXPECT_EQ(DataFolderOf("/srv/save/dat.ini"), "/srv/save/");
    EXPECT_EQ(DataFolderOf("dat.ini"), "");
    // "表" is 0x95 0x5C in CP932: its second byte is not a separator.
    EXPECT_EQ(DataFolderOf(std::string("C:\\d\\\x95\x5C.ini")), "C:\\d\\");
}

TEST(CordivoCommandLineTest, ExitCodesReadBackSigned) {
    EXPECT_EQ(CordivoExitCode(0), 1);
    EXPECT_EQ(CordivoExitCode(1), -2);
#if defined(_WIN32)
    EXPECT_EQ(SignedExitCode(CordivoExitCode(1)), -2);
#else
    EXPECT_EQ(SignedExitCode(CordivoExitCode(1) & 0xFF), -2); // an 8-bit exit status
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
