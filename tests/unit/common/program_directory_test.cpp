#include "common/platform/program_directory.h"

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
    const std::string directory = ProgramDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '/');
}

} // namespace
} // namespace kit
