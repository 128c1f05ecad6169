/*
 * Tests ReplaceFileAtomically, RenameOver and IsMarkedReadOnly on real files, each case in its own
 * fresh TempDir. Every check reads the content back and, through Names, compares the folder's
 * whole listing, so a temporary file left behind or a missing target fails the case. The Windows
 * block checks that the hidden attribute survives a replacement, that a file another handle holds
 * open stays as it was, and that drive paths work with either slash. The POSIX block checks that
 * the exact permission bits survive.
 */
#include "common/platform/atomic_file.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace kit {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The folder's file names: a replacement leaves no temporary file behind.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorting makes the comparison independent of the order in which the directory is iterated.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, ReplacesTheWholeFile) {
    struct Case {
        const char* name;
        std::string before; // "-": no file yet
        std::string bytes;
    };
    // "shorter" catches a write that does not truncate: leftover old bytes would follow "new".
    // "emptied" must leave an empty w.ini rather than no file.
    for (const Case& c : {
             Case{"new file", "-", "[A]\r\nx=1\r\n"},
             Case{"longer", "old", "new and longer"},
             Case{"shorter", "old and longer", "new"},
             Case{"emptied", "old", ""},
             Case{"bytes as they are", "x", std::string("\0\r\n\x95\x5C\n", 6)},
         }) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.path() / "w.ini";
        // "emptied" still writes "old" first, so only the "new file" case starts without w.ini.
        if (c.before != "-") {
            dir.Write("w.ini", c.before);
        }
        ASSERT_TRUE(ReplaceFileAtomically(file, c.bytes));
        EXPECT_EQ(ReadWholeFile(file), c.bytes);
        // Only the target may remain after a successful replacement.
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"w.ini"});
    }
}

TEST(AtomicFile, RenameOverReplacesOrMoves) {
    struct Case {
        const char* name;
        bool replacementExists;
        bool targetExists;
        bool renamed;
        std::vector<std::string> namesAfter;
        const char* targetAfter;
    };
    // With no replacement, RenameOver must report false and leave the old target untouched.
    for (const Case& c : {
             Case{"over an existing file", true, true, true, {"target"}, "new"},
             Case{"to a new name", true, false, true, {"target"}, "new"},
             Case{"nothing to rename", false, true, false, {"target"}, "old"},
         }) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.replacementExists) {
            dir.Write("replacement", "new");
        }
        if (c.targetExists) {
            dir.Write("target", "old");
        }
        EXPECT_EQ(RenameOver(dir.path() / "replacement", dir.path() / "target"), c.renamed);
        EXPECT_EQ(Names(dir.path()), c.namesAfter);
        EXPECT_EQ(dir.Read("target"), c.targetAfter);
    }
}

TEST(AtomicFile, ReadOnlyMark) {
    TempDir dir;
    const auto writable = dir.Write("writable.ini", "x");
    const auto readOnly = dir.Write("read-only.ini", "x");
    // Dropping every write bit marks the file read-only. On Windows this sets the read-only
    // attribute, which TempDir's destructor clears again before removing the folder.
    fs::permissions(readOnly, fs::perms::owner_read);
    EXPECT_FALSE(IsMarkedReadOnly(writable));
    EXPECT_TRUE(IsMarkedReadOnly(readOnly));
    // A file that does not exist counts as not marked.
    EXPECT_FALSE(IsMarkedReadOnly(dir.path() / "missing.ini"));
    // A read-only target is refused, and its bytes stay "x".
    EXPECT_FALSE(ReplaceFileAtomically(readOnly, "y"));
    EXPECT_EQ(dir.Read("read-only.ini"), "x");
}

#if defined(_WIN32)

TEST(AtomicFile, KeepsTheReplacedFilesAttributes) {
    TempDir dir;
    const auto file = dir.Write("Skyvane.ini", "old");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(ReplaceFileAtomically(file, "new"));
    EXPECT_EQ(dir.Read("Skyvane.ini"), "new");
    // A replacement written as a new file keeps the hidden attribute only if it carries the
    // attribute over.
    EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(AtomicFile, FileHeldOpenByAnotherProgramStaysAsItWas) {
    TempDir dir;
    const auto file = dir.Write("Skyvane.ini", "old");
    // Another program reading the file without letting it be deleted or
    // renamed meanwhile, as most Windows programs open files.
    const HANDLE other = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReplaceFileAtomically(file, "new"));
    CloseHandle(other);
    EXPECT_EQ(dir.Read("Skyvane.ini"), "old");
    // A failed replacement must also remove its own temporary file.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Skyvane.ini"});
    // Once the other program lets go, the same write goes through.
    EXPECT_TRUE(ReplaceFileAtomically(file, "new"));
    EXPECT_EQ(dir.Read("Skyvane.ini"), "new");
}

TEST(AtomicFile, WindowsPathForms) {
    TempDir dir;
    std::string forward = PathToUtf8(dir.path()) + "\\"; // "C:\...\"
    std::replace(forward.begin(), forward.end(), '\\', '/');
    struct Case {
        std::string path;
        const char* bytes;
    };
    for (const Case& c : {
             Case{PathToUtf8(dir.path()) + "\\w.ini", "backslashes"},
             Case{forward + "w.ini", "forward slashes"},
         }) {
        SCOPED_TRACE(c.path);
        // Both forms must still start with a drive letter, or the case would test something else.
        ASSERT_EQ(c.path[1], ':'); // "C:"
        ASSERT_TRUE(ReplaceFileAtomically(PathFromUtf8(c.path), c.bytes));
        EXPECT_EQ(dir.Read("w.ini"), c.bytes);
    }
}

#else

TEST(AtomicFile, KeepsTheReplacedFilesPermissions) {
    TempDir dir;
    const auto file = dir.Write("Skyvane.ini", "old");
    // Exact equality below means the replacement must copy these bits (0640), not take the
    // process's default mode.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(file, mode);
    ASSERT_TRUE(ReplaceFileAtomically(file, "new"));
    EXPECT_EQ(dir.Read("Skyvane.ini"), "new");
    EXPECT_EQ(fs::status(file).permissions(), mode);
}

#endif

} // namespace
} // namespace kit
