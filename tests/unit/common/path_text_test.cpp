#include "common/platform/path_text.h"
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

} // namespace
} // namespace kit
