/*
 * Tests the "[Tel]" phone book data file and two helpers kept with it. ReadPhoneBook and
 * ParsePhoneBook load each record marked in use at the position its "No" line names, and
 * WritePhoneBook writes every entry in position order so a read gives back the loaded entries.
 * DataFileName builds a handset's data file names, and CreateEndMarkerFile writes the end marker.
 * The expectations show that free entries keep the numbers ResetEntries gives them, one more than
 * the position ("001" at 0, "499" at 498), while loaded entries take the three-digit number of
 * their No.
 */
#include "common/platform/atomic_file.h"
#include "common/text/cp932.h"
#include "cordivo/data/data_files.h"
#include "cordivo/data/phone_book.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace kit {
namespace {

namespace fs = std::filesystem;
using kit::Sjis;
using kit::test::TempDir;

const fs::path kFixtures = fs::path(KIT_FIXTURES_DIR) / "cordivo_data";

// Unlike the CSV test's Entry, no conversion is done; callers wrap Japanese text in Sjis.
PhoneBookEntry Entry(std::string number, std::string name, std::string reading,
                     std::string mail = {}, std::string tel = {}) {
    return {std::move(number), std::move(name), std::move(reading), std::move(mail),
            std::move(tel)};
}

TEST(ReadPhoneBook, LoadsEntriesInUseAtTheirNumbers) {
    PhoneBook book;
    ASSERT_TRUE(ReadPhoneBook(kFixtures / "dat_tel_sample.ini", book));
    EXPECT_EQ(book.version, "5.1");

    struct Expect {
        int position;
        PhoneBookEntry entry;
    };
    // Positions 0, 7 and 499 are loaded; 1, 2 and 498 are checked to keep their reset numbers.
    const Expect expected[] = {
        {0, Entry("000", Sjis("山田太郎"), Sjis("ﾔﾏﾀﾞﾀﾛｳ"), "yamada@example.jp", "0312345678")},
        // Flag=1 (a name without reading): not loaded, keeps the reset number.
        {1, Entry("002", "", "")},
        // Loaded at its "No", not its line position; ".No=" inside the mail
        // address is part of the address.
        {7, Entry("007", Sjis("ｶﾀｶﾅ商店"), Sjis("ｶﾀｶﾅｼｮｳﾃﾝ"), "shop.No=3@example.jp", "*#0312")},
        {2, Entry("003", "", "")},
        {499, Entry("499", "Last Entry", "LAST ENTRY")},
        {498, Entry("499", "", "")},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(book.entries[e.position], e.entry) << "entry " << e.position;
    }
    // Three records are loaded: 0, 7 and 499, so 497 of 500 stay free; the record with No=500 is
    // outside the book and is dropped.
    EXPECT_EQ(book.FreeEntryCount(), 497) << "No=500 is not loaded";
}

// Each record ends with its telephone number line; one without a "No" line
// belongs nowhere and must not take entry 0.
TEST(ParsePhoneBook, ARecordWithoutItsNumberLineIsSkipped) {
    // Every record uses the same index text "x", so only its No line can place it. Passing an
    // empty `no` builds a record with no number line.
    const auto record = [](const std::string& no, const std::string& name) {
        return "LocalBook[x].Flag=2\r\n" + no + "LocalBook[x].Name=" + name +
               "\r\nLocalBook[x].Furigana=R\r\nLocalBook[x].Mail=\r\n"
               "LocalBook[x].Outside_Line_Number1=1\r\n";
    };
    PhoneBook book;
    ASSERT_TRUE(ParsePhoneBook("[Tel]\r\n" + record("LocalBook[x].No=0\r\n", "first") +
                                   record("", "no number") +
                                   record("LocalBook[x].No=3\r\n", "third"),
                               book));
    EXPECT_EQ(book.entries[0], Entry("000", "first", "R", "", "1"));
    EXPECT_EQ(book.entries[3], Entry("003", "third", "R", "", "1"));
    // Only two of the three records are loaded, at 0 and 3.
    EXPECT_EQ(book.FreeEntryCount(), kPhoneBookSize - 2);
}

TEST(ReadPhoneBook, FailsWithoutTheTelSectionAndLeavesTheBookReset) {
    TempDir dir;
    PhoneBook book;
    // A name set before the read proves that a failed read still resets every entry.
    book.entries[5].name = "old";
    // The file has the LocalBook lines but no "[Tel]" line, so the read must fail.
    const auto path =
        dir.Write("dat_tel_x.ini", "version=1\r\nLocalBook[0].Flag=2\r\nLocalBook[0].No=0\r\n"
                                   "LocalBook[0].Name=a\r\nLocalBook[0].Furigana=a\r\n"
                                   "LocalBook[0].Outside_Line_Number1=1\r\n");
    EXPECT_FALSE(ReadPhoneBook(path, book));
    EXPECT_EQ(book.FreeEntryCount(), kPhoneBookSize);
    // After the reset, entry 0 carries "001", one more than its position.
    EXPECT_EQ(book.entries[0].number, "001");
    // A missing file fails the same way.
    EXPECT_FALSE(ReadPhoneBook(dir.path() / "missing.ini", book));
}

TEST(WritePhoneBook, WritesAll500EntriesAndReadsBack) {
    TempDir dir;
    PhoneBook book;
    book.ResetEntries();
    book.version = "5.1";
    // Entry 0 has name and reading and is written with Flag=2. Entry 3 has a name but no reading
    // and is written with Flag=1.
    book.entries[0] = Entry("000", Sjis("佐藤"), Sjis("ｻﾄｳ"), "sato@example.jp", "#12");
    book.entries[3] = Entry("004", Sjis("名前だけ"), "");
    // An empty number is still written, and reads back as "499".
    book.entries[499] = Entry("", "Z", "Z");
    const auto path = dir.path() / "dat_tel_0123456789AB.ini";
    ASSERT_TRUE(WritePhoneBook(path, book));

    const std::string text = *kit::ReadWholeFile(path);
    // Each No line holds the position, not the entry's number text: entry 3 carries "004" but is
    // written as No=3.
    const std::string head =
        Sjis("[Tel]\r\nversion=5.1\r\nLocalBook[0].Flag=2\r\nLocalBook[0].No=0\r\n"
             "LocalBook[0].Name=佐藤\r\nLocalBook[0].Furigana=ｻﾄｳ\r\n"
             "LocalBook[0].Mail=sato@example.jp\r\nLocalBook[0].Outside_Line_Number1=#12\r\n"
             "LocalBook[1].Flag=1\r\nLocalBook[1].No=1\r\nLocalBook[1].Name=\r\n");
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(
        text.find(Sjis("LocalBook[3].Flag=1\r\nLocalBook[3].No=3\r\nLocalBook[3].Name=名前だけ")),
        std::string::npos);
    EXPECT_NE(text.find("LocalBook[499].Outside_Line_Number1=\r\n"), std::string::npos);

    PhoneBook again;
    ASSERT_TRUE(ReadPhoneBook(path, again));
    EXPECT_EQ(again.version, "5.1");
    EXPECT_EQ(again.entries[0], book.entries[0]);
    // A record written with Flag=1 is not loaded again, so entry 3 comes back with only its reset
    // number.
    EXPECT_EQ(again.entries[3], Entry("004", "", "")) << "a name without reading is dropped";
    EXPECT_EQ(again.entries[499], Entry("499", "Z", "Z"));
    EXPECT_EQ(again.entries[498].number, "499") << "free entries keep the reset numbers";
}

TEST(WritePhoneBook, AFailureLeavesTheFileAsItWas) {
    TempDir dir;
    const auto path = dir.Write("dat_tel_x.ini", "[Tel]\r\nversion=old\r\n");
    // Making the file read-only makes the write fail; the original bytes must survive.
    fs::permissions(path, fs::perms::owner_read);
    PhoneBook book;
    book.ResetEntries();
    EXPECT_FALSE(WritePhoneBook(path, book));
    EXPECT_EQ(*kit::ReadWholeFile(path), "[Tel]\r\nversion=old\r\n");
    // A missing folder fails the write as well.
    EXPECT_FALSE(WritePhoneBook(dir.path() / "no-such-folder" / "dat_tel_x.ini", book));
}

TEST(DataFileName, NamesTheFilesAfterTheHandset) {
    struct Case {
        DataFile file;
        const char* id;
        std::optional<std::string> expected;
    };
    // Names follow "dat_<kind>_<id>.ini" and keep the id's letter case. An id with path separators
    // or an empty id gives no name.
    const Case cases[] = {
        {DataFile::Wireless, "0123456789AB", "dat_wireless_0123456789AB.ini"},
        {DataFile::Mail, "00a0de012345", "dat_mail_00a0de012345.ini"},
        {DataFile::Ipcl, "0123456789AB", "dat_ipcl_0123456789AB.ini"},
        {DataFile::Sys, "0123456789AB", "dat_sys_0123456789AB.ini"},
        {DataFile::Tel, "0123456789AB", "dat_tel_0123456789AB.ini"},
        {DataFile::Tel, "../../etc/x", std::nullopt},
        {DataFile::Tel, "AB\\CD", std::nullopt},
        {DataFile::Tel, "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataFileName(c.file, c.id), c.expected) << c.id;
    }
}

TEST(EndMarkerFile, HoldsTenZeroBytesAndReplacesAnOldOne) {
    TempDir dir;
    // Old, longer content proves the marker replaces the file rather than writing over its start.
    dir.Write(std::string(kEndMarkerFileName), "old content that is longer");
    const auto path = CreateEndMarkerFile(dir.path());
    ASSERT_TRUE(path);
    // The file name is fixed and is 29 characters long.
    EXPECT_EQ(path->filename().string(), "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ");
    EXPECT_EQ(kEndMarkerFileName.size(), 29u);
    EXPECT_EQ(*kit::ReadWholeFile(*path), std::string(10, '\0'));
    // Without the folder there is no marker path.
    EXPECT_FALSE(CreateEndMarkerFile(dir.path() / "missing-folder"));
}

} // namespace
} // namespace kit
