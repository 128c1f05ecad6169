/*
 * Checks how the program directory is cut from an executable path under Windows and POSIX rules.
 * It also checks that the running test binary's own directory ends in the platform's separator and
 * holds that binary.
 */
#include "common/platform/path_text.h"
#include "common/platform/program_directory.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(ProgramDirectory, CutRules) {
    struct Case {
        const char* path;
        bool windows;
        const char* directory;
    };
    for (const Case& c : {
             // Under Windows rules both slashes end the directory, and a bare drive "C:" becomes
             // "C:\". A name with no separator gives an empty directory. Under POSIX rules only
             // '/' counts, so a colon inside a folder name is kept.
             Case{"C:\\tools\\Skyvane.exe", true, "C:\\tools\\"},
             Case{"C:Skyvane.exe", true, "C:\\"},
             Case{"\\\\srv\\share\\kit\\Cordivo.exe", true, "\\\\srv\\share\\kit\\"},
             Case{"C:/kit/Trelliq.exe", true, "C:/kit/"},
             Case{"Skyvane.exe", true, ""},
             Case{"/opt/kit/Skyvane", false, "/opt/kit/"},
             Case{"/opt/a:b/Skyvane", false, "/opt/a:b/"},
             Case{"/Skyvane", false, "/"},
         }) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CutProgramDirectory(c.path, c.windows), c.directory);
    }
}

TEST(ProgramDirectory, RunningExecutableEndsWithSeparator) {
    const std::string directory = PathToUtf8(ProgramDirectory());
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), kWindowsPathRules ? '\\' : '/');
    // This test program itself lies there.
    EXPECT_TRUE(std::filesystem::is_regular_file(ProgramDirectory() /
                                                 ProgramFileName("common_core_test")));
#if defined(_WIN32)
    // A full path on a drive: "X:\...\".
    ASSERT_GE(directory.size(), 3u);
    // Characters 1 and 2 must be ":\", which is the drive form "X:\".
    EXPECT_EQ(directory.substr(1, 2), ":\\");
#endif
}

} // namespace
} // namespace kit
