/*
 * Exercises the INI-style profile reader and writer against files in a temporary directory.
 * Reading is checked for case-insensitive section and key lookup, trimming, quote removal, and
 * defaults. Integer reading is checked for the prefix and hex forms it parses. Writing is checked
 * for editing a file in place while other lines stay as they were. It is also checked for refusing
 * a read-only file or a path that cannot be looked up, without throwing and without leaving any
 * other file behind.
 */
#include "common/platform/private_profile.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

using test::TempDir;

TEST(PrivateProfile, ReadingOddities) {
    TempDir dir;
    // The header " [ Sock ] trailing" is still found as section SOCK, so brackets and names are
    // trimmed and text after the closing bracket is ignored. The last two lines end in a bare \n
    // or in nothing, and are still read.
    const auto file = dir.Write("a.ini", "top=ignored\r\n"
                                         " [ Sock ] trailing\r\n"
                                         "  PortNo  =  60070  \r\n"
                                         "PORTNO=1\r\n"
                                         "quoted=\"  spaced  \"\r\n"
                                         "single='x'\r\n"
                                         "half=\"open\r\n"
                                         "eq=a=b\r\n"
                                         "jp=\x90\xDD\x92\xE8\r\n"
                                         "[SOCK]\r\n"
                                         "later=2\r\n"
                                         "[Other]\n"
                                         "last=no newline");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    for (const Case& c : {
             Case{"SOCK", "PORTNO", "60070"}, // first duplicate wins, case-insensitive
             Case{"sock", "portno", "60070"},
             Case{"SOCK", "quoted", "  spaced  "}, // quotes removed, inside kept
             Case{"SOCK", "single", "x"},
             Case{"SOCK", "half", "\"open"},         // unmatched quote stays
             Case{"SOCK", "eq", "a=b"},              // value keeps later "="
             Case{"SOCK", "jp", "\x90\xDD\x92\xE8"}, // CP932 untouched
             Case{"SOCK", "later", "dflt"},          // a second [SOCK] is not read
             Case{"SOCK", "top", "dflt"},            // before any section
             Case{"Other", "last", "no newline"},
             Case{"Missing", "x", "dflt"},
         }) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ReadProfileString(file, c.section, c.key, "dflt"), c.expected);
    }
    // A missing file gives the default, and the default itself is trimmed: "def  " comes back as
    // "def".
    EXPECT_EQ(ReadProfileString(dir.path() / "none.ini", "A", "B", "def  "), "def");
}

TEST(PrivateProfile, Integers) {
    TempDir dir;
    const auto file = dir.Write("i.ini", "[N]\nplain=65536\nneg=-5\nhex=0x1F\njunk=12a\n"
                                         "word=abc\nempty=\nspaced= 42 \nquoted=\"7\"\n");
    struct Case {
        const char* key;
        int expected;
    };
    // The value is read as a leading number. "12a" stops at the letter and gives 12, and "0x1F" is
    // taken as hex, 31. A word without digits gives 0, while an empty value or a missing key gives
    // the default 99. Surrounding spaces and double quotes are dropped before the number is read.
    for (const Case& c :
         {Case{"plain", 65536}, Case{"neg", -5}, Case{"hex", 31}, Case{"junk", 12}, Case{"word", 0},
          Case{"empty", 99}, Case{"spaced", 42}, Case{"quoted", 7}, Case{"missing", 99}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ReadProfileInt(file, "N", c.key, 99), c.expected);
    }
}

TEST(PrivateProfile, WritesKeepOtherLines) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // New lines take the line ending the file already uses: \n for an LF file, and \r\n for a CRLF
    // file or a new one. A missing final newline is added before anything is appended. Replacing a
    // value keeps the key as spelt in the file and drops the spaces around "=".
    for (const Case& c : {
             Case{"new file", nullptr, "SOCK", "PORTNO", "1", "[SOCK]\r\nPORTNO=1\r\n"},
             Case{"replace keeps spelling and neighbours",
                  "; note\r\n[sock]\r\nPortNo = 5 \r\nX=1\r\n", "SOCK", "PORTNO", "6",
                  "; note\r\n[sock]\r\nPortNo=6\r\nX=1\r\n"},
             Case{"new key after the last entry, before blank lines", "[A]\r\nx=1\r\n\r\n[B]\r\n",
                  "a", "y", "2", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\n"},
             Case{"new section after a missing final newline", "[A]\nx=1", "B", "k", "v",
                  "[A]\nx=1\n[B]\nk=v\n"},
             Case{"key into a section at the end without newline", "[A]\r\nx=1", "A", "y", "",
                  "[A]\r\nx=1\r\ny=\r\n"},
             Case{"CP932 value", "[FTP]\r\n", "FTP", "U", "\x83\x41", "[FTP]\r\nU=\x83\x41\r\n"},
         }) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.path() / "w.ini";
        if (c.before) {
            dir.Write("w.ini", c.before);
        }
        ASSERT_TRUE(WriteProfileString(file, c.section, c.key, c.value));
        EXPECT_EQ(dir.Read("w.ini"), c.after);
        // Reading the key back with a default of "?" proves the value was written, even an empty
        // one.
        EXPECT_EQ(ReadProfileString(file, c.section, c.key, "?"), c.value);
    }
}

TEST(PrivateProfile, ReadOnlyFileIsNotWritten) {
    TempDir dir;
    const auto file = dir.Write("ro.ini", "[A]\r\nx=1\r\n");
    // Only read bits remain, so the write must fail and leave the content as it was.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read);
    EXPECT_FALSE(WriteProfileString(file, "A", "x", "2"));
    EXPECT_EQ(dir.Read("ro.ini"), "[A]\r\nx=1\r\n");
    // A single directory entry shows that the failed write left no second file beside the
    // original.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A file the system cannot even look up fails the write, without an
// exception and without replacing what is there.
TEST(PrivateProfile, FileThatCannotBeLookedUpIsNotWritten) {
    TempDir dir;
    // Write returns the new file's path, so this path treats a regular file as a directory and
    // cannot be looked up.
    std::vector<std::filesystem::path> files{dir.Write("plain", "x") / "u.ini"};
#if !defined(_WIN32)
    const auto loop = dir.path() / "loop.ini";
    // A symlink pointing at itself makes every lookup of the path fail with a loop error.
    std::filesystem::create_symlink(loop, loop);
    files.push_back(loop);
#endif
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        bool written = true;
        EXPECT_NO_THROW(written = WriteProfileString(file, "A", "x", "2"));
        EXPECT_FALSE(written);
    }
#if !defined(_WIN32)
    // The link must still be a link afterwards, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
#endif
    EXPECT_EQ(dir.Read("plain"), "x");
}

} // namespace
} // namespace kit
