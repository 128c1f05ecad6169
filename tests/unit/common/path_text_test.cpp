#include "common/platform/path_text.h"
#include "common/platform/program_directory.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// A program directory with a Japanese name, as installers' user folders have:
// the UTF-8 string names the very file the file system lists.
TEST(PathText, Utf8NamesReachTheFileSystemWhole) {
    test::TempDir dir;
    const std::string name = "設定ﾃｽﾄ～.ini";
    const fs::path file = PathFromUtf8(dir.directory() + name);
    ASSERT_TRUE(std::ofstream(file) << "x");
    const auto entry = fs::directory_iterator(dir.path())->path();
    EXPECT_EQ(PathToUtf8(entry.filename()), name);
    EXPECT_EQ(PathToUtf8(file), dir.directory() + name);
#if defined(_WIN32)
    EXPECT_EQ(entry.filename().wstring(), L"設定ﾃｽﾄ～.ini");
#endif
}

TEST(PathText, SameFileNameFollowsThePlatformsCase) {
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    for (const Case& c : {
             Case{"a.mid", "a.mid", true},
             Case{"a.mid", "A.MID", kWindowsPathRules},
             Case{"a.mid", "b.mid", false},
             // "ア" (0x83 0x41) and "ヂ" (0x83 0x61): trail bytes are no letters.
             Case{"\x83\x41.mid", "\x83\x61.mid", false},
         }) {
        SCOPED_TRACE(c.a + " " + c.b);
        EXPECT_EQ(SameCp932FileName(c.a, c.b), c.same);
    }
}

} // namespace
} // namespace kit
