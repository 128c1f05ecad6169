#include "common/platform/path_text.h"
#include "common/platform/program_directory.h"
#include "common/text/cp932.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// A file with a Japanese name, as installers' user folders have: the UTF-8
// string names the very file the file system lists.
TEST(PathText, Utf8NamesReachTheFileSystemWhole) {
    test::TempDir dir;
    const std::string name = "設定ﾃｽﾄ～.ini";
    const fs::path file = dir.path() / PathFromUtf8(name);
    ASSERT_TRUE(std::ofstream(file) << "x");
    const auto entry = fs::directory_iterator(dir.path())->path();
    EXPECT_EQ(PathToUtf8(entry.filename()), name);
    EXPECT_EQ(file, entry);
#if defined(_WIN32)
    EXPECT_EQ(entry.filename().wstring(), L"設定ﾃｽﾄ～.ini");
#endif
}

// A CP932 name from a device or the user joins a folder only as a plain name,
// through its Unicode form, whatever the folder is called.
TEST(PathText, Cp932NamesJoinAFolderAsPlainNames) {
    for (const std::string& folderName : test::kProgramFolderNames) {
        SCOPED_TRACE(folderName);
        test::TempDir dir(folderName);
        struct Case {
            std::string cp932Name;
            const char* utf8Name; // nullptr: refused
        };
        for (const Case& c : {
                 Case{"AP0080451200a1.txt", "AP0080451200a1.txt"},
                 // 0x83 0x5C is one character whose second byte looks like "\".
                 Case{Sjis("ソ.txt"), "ソ.txt"}, Case{Sjis("表示.mid"), "表示.mid"},
                 Case{"", nullptr}, Case{".", nullptr}, Case{"..", nullptr},
                 Case{"../AP.txt", nullptr}, Case{"sub/AP.txt", nullptr},
                 Case{"sub\\AP.txt", nullptr}, Case{"C:AP.txt", nullptr},
                 Case{"/etc/passwd", nullptr}, Case{"tab\tname", nullptr},
                 Case{std::string("nul\0name", 8), nullptr},
                 Case{"\x83", nullptr}, // a lead byte without its second byte
             }) {
            SCOPED_TRACE(c.utf8Name ? c.utf8Name : "refused");
            const auto path = FileInFolder(dir.path(), c.cp932Name);
            if (c.utf8Name == nullptr) {
                EXPECT_EQ(path, std::nullopt);
                continue;
            }
            ASSERT_TRUE(path.has_value());
            EXPECT_EQ(*path, dir.path() / PathFromUtf8(c.utf8Name));
            ASSERT_TRUE(std::ofstream(*path) << "x");
            EXPECT_EQ(fs::directory_iterator(dir.path())->path(), *path);
            EXPECT_EQ(Cp932FileName(*path), c.cp932Name);
            fs::remove(*path);
        }
    }
}

TEST(PathText, Cp932FileNameOfAPath) {
    EXPECT_EQ(Cp932FileName(PathFromUtf8("/ユーザー/山田.ipc")), Sjis("山田.ipc"));
    EXPECT_EQ(Cp932FileName(PathFromUtf8("/café/v2.ipc")), "v2.ipc");
    EXPECT_EQ(Cp932FileName(PathFromUtf8("/kit/café.ipc")), std::nullopt);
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
