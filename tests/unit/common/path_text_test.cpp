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
                 Case{Sjis("ソ.txt"), "ソ.txt"},
                 Case{Sjis("表示.mid"), "表示.mid"},
                 Case{"", nullptr},
                 Case{".", nullptr},
                 Case{"..", nullptr},
                 Case{"../AP.txt", nullptr},
                 Case{"sub/AP.txt", nullptr},
                 Case{"sub\\AP.txt", nullptr},
                 Case{"C:AP.txt", nullptr},
                 Case{"/etc/passwd", nullptr},
                 Case{"tab\tname", nullptr},
                 Case{std::string("nul\0name", 8), nullptr},
                 Case{"\x83", nullptr},         // a lead byte without its second byte
                 Case{"\x85\x40.mid", nullptr}, // no character of CP932
                 // Characters with a second code come back from the file
                 // system under their first one: "≒" 0x8790 as 0x81E0, "Ⅰ"
                 // 0xFA4A as 0x8754, "纊" 0xED40 as 0xFA5C.
                 Case{"\x87\x90.mid", nullptr},
                 Case{"\xFA\x4A.mid", nullptr},
                 Case{"\xED\x40.mid", nullptr},
                 Case{Sjis("≒Ⅰ纊.mid"), "≒Ⅰ纊.mid"},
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

// Windows opens a device for some names and drops a "." or " " at the end of
// a name, so there they name no file of their own. The rules of both
// platforms, wherever the test runs.
TEST(PathText, WindowsRulesRefuseDeviceNamesAndReservedCharacters) {
    struct Case {
        std::string name;
        bool posix;
        bool windows;
    };
    for (const Case& c : {
             Case{"ring.mid", true, true},
             Case{"CON", true, false},
             Case{"nul.mid", true, false},
             Case{"Com1.tar.gz", true, false},
             Case{"LPT9", true, false},
             Case{"aux .mid", true, false},
             Case{"prn", true, false},
             Case{"COM0.mid", true, true},
             Case{"COM10.mid", true, true},
             Case{"CONSOLE.mid", true, true},
             Case{"xCON.mid", true, true},
             Case{"a<b.mid", true, false},
             Case{"a>b.mid", true, false},
             Case{"a\"b.mid", true, false},
             Case{"a|b.mid", true, false},
             Case{"a?.mid", true, false},
             Case{"*.mid", true, false},
             Case{"ring.mid.", true, false},
             Case{"ring.mid ", true, false},
             // "ポ" is 0x83 0x7C: its second byte is no "|".
             Case{Sjis("ポ.mid"), true, true},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafeFileName(c.name, false), c.posix);
        EXPECT_EQ(IsSafeFileName(c.name, true), c.windows);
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
        bool posix;
        bool windows;
    };
    for (const Case& c : {
             Case{"a.mid", "a.mid", true, true},
             Case{"a.mid", "A.MID", false, true},
             Case{"a.mid", "b.mid", false, false},
             // "ア" (0x83 0x41) and "ヂ" (0x83 0x61): trail bytes are no letters.
             Case{"\x83\x41.mid", "\x83\x61.mid", false, false},
         }) {
        SCOPED_TRACE(c.a + " " + c.b);
        EXPECT_EQ(SameCp932FileName(c.a, c.b, false), c.posix);
        EXPECT_EQ(SameCp932FileName(c.a, c.b, true), c.windows);
        EXPECT_EQ(SameCp932FileName(c.a, c.b), kWindowsPathRules ? c.windows : c.posix);
    }
}

} // namespace
} // namespace kit
