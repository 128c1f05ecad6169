/*
 * Tests the CSV phone book import and export. ImportPhoneBookText merges CP932 text into a
 * PhoneBook after skipping its first line, ImportPhoneBook does the same from a file, and
 * ExportPhoneBook writes the named entries out. Most cases are rows of ImportCases: each row seeds
 * a book with BookUsing, imports with a FakeMessages that gives the row's answer, then compares
 * the book, the question text and the error text with the row. A row whose outcome is not Imported
 * lists no changed entries, so its check proves the whole book stayed as it was.
 */
#include "common/platform/atomic_file.h"
#include "common/text/cp932.h"
#include "cordivo/data/phone_book_csv.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kit {
namespace {

namespace fs = std::filesystem;
using kit::Sjis;
using kit::test::TempDir;

// The exact first line ExportPhoneBook writes, as the export test expects; on import the first
// line is skipped whatever it holds.
const std::string kHeader =
    Sjis("\"メモリ番号\",\"名前\",\"フリガナ\",\"メールアドレス\",\"電話番号\"\r\n");

// Answers the free-entry question as told and remembers what was shown.
class FakeMessages : public ImportMessages {
public:
    // The answer defaults to Yes, so tests that never expect the question still let an import go
    // on.
    explicit FakeMessages(bool answer = true) : answer_(answer) {}
    // Questions are appended, not replaced, so comparing with one expected text also proves the
    // question was asked at most once.
    bool AskYesNo(const std::string& question) override {
        questions += question;
        return answer_;
    }
    // Errors are appended like questions, so an empty string means no error was shown at all.
    void ShowError(const std::string& message) override { errors += message; }
    std::string questions;
    std::string errors;

private:
    bool answer_;
};

// One CSV line (UTF-8 in, CP932 out) with its CR LF.
std::string Line(const std::string& number, const std::string& name, const std::string& reading,
                 const std::string& mail = "", const std::string& tel = "") {
    // Every field is quoted and the whole line, CR LF included, goes through Sjis, so name and
    // reading can be written here as UTF-8 text.
    return Sjis("\"" + number + "\",\"" + name + "\",\"" + reading + "\",\"" + mail + "\",\"" +
                tel + "\"\r\n");
}

// Repeats the bytes of `text`; zero or a negative count gives an empty string. Applied to a UTF-8
// character, it yields that many characters before Sjis converts them.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Only name and reading go through Sjis; number, mail and telephone are stored as given, which
// matches Line for the ASCII values used here.
PhoneBookEntry Entry(std::string number, const std::string& name, const std::string& reading,
                     const std::string& mail = "", const std::string& tel = "") {
    return {std::move(number), Sjis(name), Sjis(reading), mail, tel};
}

// A phone book whose positions `used` are in use and all others free.
PhoneBook BookUsing(const std::vector<int>& used) {
    // The version is set so that the copy used as the expected book compares equal on every field
    // but the entries.
    PhoneBook book;
    book.version = "1";
    book.ResetEntries();
    for (const int position : used) {
        // A used entry takes MemoryNumberText of its position, which the expected entries show as
        // three digits (3 gives "003"). Free entries keep whatever ResetEntries set.
        book.entries[position] = Entry(MemoryNumberText(position), "used", "USED");
    }
    return book;
}

// Turns a list of free positions into the list of used ones for BookUsing; AllBut({}) therefore
// gives a book with no free entry.
std::vector<int> AllBut(std::vector<int> freePositions) {
    std::vector<int> used;
    for (int i = 0; i < kPhoneBookSize; ++i) {
        if (std::find(freePositions.begin(), freePositions.end(), i) == freePositions.end()) {
            used.push_back(i);
        }
    }
    return used;
}

struct ImportCase {
    const char* what;
    std::vector<int> used;
    std::string lines; // CP932, after the header
    bool answer;
    ImportOutcome outcome;
    // Applied to a copy of the seeded book to get the expected result; rows that refuse the file
    // leave it empty.
    std::vector<std::pair<int, PhoneBookEntry>> changed; // when imported
    // Empty when no free-entry question may be shown; otherwise the exact CP932 text, counts
    // included.
    std::string question;
    std::string error;
};

// Limits for the longest valid line: 20 full-width name characters (40 bytes in CP932), 20
// half-width reading bytes, 64 mail and 32 telephone characters.
const std::string kMaxName = Repeat("名", 20);
const std::string kMaxReading = Repeat("ｱ", 20);
const std::string kMaxMail = Repeat("m", 64);
const std::string kMaxTel = Repeat("9", 32);
// Counting each full-width character once, this line is 3 + 20 + 20 + 64 + 32 = 139 field
// characters plus 10 quotes and 4 commas, 153 in all before CR LF.
const std::string kLongestLine = Line("499", kMaxName, kMaxReading, kMaxMail, kMaxTel);
// The one error shown for every refused file, whatever the line fault.
const std::string kInvalid = Sjis("インポートファイルが不正です");

std::vector<ImportCase> ImportCases() {
    const auto imported = ImportOutcome::Imported;
    const auto invalid = ImportOutcome::InvalidFile;
    // Rows show how free entries are counted: lines with a number take their own position even in
    // a full book, and only lines with an empty number are additions. Those take the lowest free
    // entries left after numbered lines claim theirs, so a numbered line can take the last free
    // entry an addition needs. With fewer free entries than additions but at least one, the user
    // is asked; Yes imports the first ones that fit. With none, an error is shown. Any broken line
    // refuses the whole file, even with valid lines after it. The "over 153" row adds a sixth
    // empty field, giving 156 characters.
    return {
        {"header only", {1}, "", true, imported, {}, "", ""},
        {"a numbered line replaces its entry",
         {3},
         Line("3", "佐藤花子", "ｻﾄｳﾊﾅｺ", "hanako@example.jp", "0451112222"),
         true,
         imported,
         {{3, Entry("003", "佐藤花子", "ｻﾄｳﾊﾅｺ", "hanako@example.jp", "0451112222")}},
         "",
         ""},
        {"two lines with one number: the later wins",
         {},
         Line("12", "前", "MAE") + Line("012", "後", "ATO"),
         true,
         imported,
         {{12, Entry("012", "後", "ATO")}},
         "",
         ""},
        {"additions take the lowest free entries",
         {0, 1, 3},
         Line("", "一", "ICHI") + Line("", "二", "NI"),
         true,
         imported,
         {{2, Entry("002", "一", "ICHI")}, {4, Entry("004", "二", "NI")}},
         "",
         ""},
        {"3 additions, 2 free, Yes: the third is lost",
         AllBut({10, 20}),
         Line("", "一", "ICHI") + Line("", "二", "NI") + Line("", "三", "SAN"),
         true,
         imported,
         {{10, Entry("010", "一", "ICHI")}, {20, Entry("020", "二", "NI")}},
         Sjis("3件の追加になりますが2件の空きしかありません。続行しますか？"),
         ""},
        {"3 additions, 2 free, No",
         AllBut({10, 20}),
         Line("", "一", "ICHI") + Line("", "二", "NI") + Line("", "三", "SAN"),
         false,
         ImportOutcome::Declined,
         {},
         Sjis("3件の追加になりますが2件の空きしかありません。続行しますか？"),
         ""},
        {"additions without a free entry",
         AllBut({}),
         Line("", "一", "ICHI"),
         true,
         ImportOutcome::NoFreeEntries,
         {},
         "",
         Sjis("1件の追加になりますが空きがありません。")},
        {"numbered lines into a full book",
         AllBut({}),
         Line("0", "新", "SHIN"),
         true,
         imported,
         {{0, Entry("000", "新", "SHIN")}},
         "",
         ""},
        {"a numbered line takes the last free entry an addition needs",
         AllBut({10}),
         Line("10", "番号", "BANGO") + Line("", "追加", "TSUIKA"),
         true,
         ImportOutcome::NoFreeEntries,
         {},
         "",
         Sjis("1件の追加になりますが空きがありません。")},
        {"longest valid line, full-width name of 20 characters, half-width reading",
         {},
         kLongestLine,
         true,
         imported,
         {{499, Entry("499", kMaxName, kMaxReading, kMaxMail, kMaxTel)}},
         "",
         ""},
        {"a quote inside a field is kept, LF endings are read too",
         {},
         Sjis("\"7\",\"ﾃｽﾄ\",\"ﾃｽﾄ\",\"a\"b@example.jp\",\"*#1\"\n"),
         true,
         imported,
         {{7, Entry("007", "ﾃｽﾄ", "ﾃｽﾄ", "a\"b@example.jp", "*#1")}},
         "",
         ""},
        {"memory number 500", {}, Line("500", "a", "A"), true, invalid, {}, "", kInvalid},
        {"memory number of four characters",
         {},
         Line("0012", "a", "A"),
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"memory number not decimal", {}, Line("1a", "a", "A"), true, invalid, {}, "", kInvalid},
        {"an empty line",
         {},
         Line("1", "a", "A") + "\r\n" + Line("2", "b", "B"),
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"a line over 153 characters",
         {},
         kLongestLine.substr(0, kLongestLine.size() - 2) + ",\"\"\r\n",
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"empty name", {}, Line("1", "", "A"), true, invalid, {}, "", kInvalid},
        {"name of 21 characters",
         {},
         Line("1", kMaxName + "名", "A"),
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"name with a colon", {}, Line("1", "a:b", "A"), true, invalid, {}, "", kInvalid},
        {"reading in full-width katakana",
         {},
         Line("1", "a", "カナ"),
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"reading of 21 bytes",
         {},
         Line("1", "a", kMaxReading + "ｱ"),
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"reading with an ampersand", {}, Line("1", "a", "ｱ&ｲ"), true, invalid, {}, "", kInvalid},
        {"mail of 65 characters",
         {},
         Line("1", "a", "A", kMaxMail + "m"),
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"mail with a double-byte character",
         {},
         Line("1", "a", "A", "名@example.jp"),
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"telephone number with a hyphen",
         {},
         Line("1", "a", "A", "", "03-1234"),
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"telephone number of 33 characters",
         {},
         Line("1", "a", "A", "", kMaxTel + "9"),
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"fewer than five fields", {}, Sjis("\"1\",\"a\"\r\n"), true, invalid, {}, "", kInvalid},
        {"bytes that are not CP932",
         {},
         "\"1\",\"a\x85\x0d\",\"A\",\"\",\"\"\r\n",
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"0xA0 is a single-byte character of a name and a reading, and a trail byte",
         {},
         "\"5\",\"\x81\xA0\xA0\",\"\xA0\xB1\",\"\",\"\"\r\n", // "□", 0xA0 | 0xA0, "ｱ"
         true,
         imported,
         {{5, {"005", "\x81\xA0\xA0", "\xA0\xB1", "", ""}}},
         "",
         ""},
        {"byte 0x80 is not CP932",
         {},
         "\"1\",\"a\x80\",\"A\",\"\",\"\"\r\n",
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"byte 0xFD is not CP932",
         {},
         "\"1\",\"a\xFD\",\"A\",\"\",\"\"\r\n",
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"byte 0xFF is not CP932",
         {},
         "\"1\",\"a\xFF\",\"A\",\"\",\"\"\r\n",
         true,
         invalid,
         {},
         "",
         kInvalid},
        {"a valid line after a broken one changes nothing",
         {},
         Line("1", "", "A") + Line("2", "b", "B"),
         true,
         invalid,
         {},
         "",
         kInvalid},
    };
}

// The book is compared as a whole with operator==, so any change outside `changed` fails the row.
TEST(ImportPhoneBook, MergesOrRefusesTheWholeFile) {
    for (const auto& c : ImportCases()) {
        const PhoneBook before = BookUsing(c.used);
        PhoneBook book = before;
        FakeMessages messages(c.answer);
        EXPECT_EQ(ImportPhoneBookText(kHeader + c.lines, book, messages), c.outcome) << c.what;
        PhoneBook expected = before;
        for (const auto& [position, entry] : c.changed) {
            expected.entries[position] = entry;
        }
        EXPECT_TRUE(book == expected) << c.what;
        EXPECT_EQ(messages.questions, c.question) << c.what;
        EXPECT_EQ(messages.errors, c.error) << c.what;
    }
}

// Numbers 0 to 499 fill every position, so FreeEntryCount reaching 0 shows each line landed at its
// own entry.
TEST(ImportPhoneBook, Accepts500LinesAndRefuses501) {
    std::string lines;
    for (int i = 0; i < 500; ++i) {
        lines += Line(std::to_string(i), "名前" + std::to_string(i), "ﾅﾏｴ");
    }
    PhoneBook book = BookUsing({});
    FakeMessages messages;
    ASSERT_EQ(ImportPhoneBookText(kHeader + lines, book, messages), ImportOutcome::Imported);
    EXPECT_EQ(book.FreeEntryCount(), 0);
    EXPECT_EQ(book.entries[499].name, Sjis("名前499"));

    // A 501st line is an addition. It refuses the file as invalid rather than asking about free
    // entries, and the fresh book keeps every entry free.
    book = BookUsing({});
    EXPECT_EQ(ImportPhoneBookText(kHeader + lines + Line("", "a", "A"), book, messages),
              ImportOutcome::InvalidFile);
    EXPECT_EQ(book.FreeEntryCount(), kPhoneBookSize);
}

// The first line is skipped unchecked, even when it is not CP932 and holds a number like "500".
TEST(ImportPhoneBook, ReadsTheFirstLineAsHeaderWhateverItHolds) {
    PhoneBook book = BookUsing({});
    FakeMessages messages;
    EXPECT_EQ(ImportPhoneBookText("\xFF\xFF not CP932, \"500\"\r\n" + Line("1", "a", "A"), book,
                                  messages),
              ImportOutcome::Imported);
    EXPECT_EQ(book.entries[1].name, "a");
    // Text with no header and no lines still counts as Imported; the book keeps entry 1 from the
    // import above.
    EXPECT_EQ(ImportPhoneBookText("", book, messages), ImportOutcome::Imported);
}

TEST(ImportPhoneBook, FromAFile) {
    TempDir dir;
    // Position 0 starts used, so the fixture's lines are merged into a book that is not empty.
    PhoneBook book = BookUsing({0});
    FakeMessages messages;
    ASSERT_EQ(ImportPhoneBook(fs::path(KIT_FIXTURES_DIR) / "cordivo_data" / "phonebook_sample.txt",
                              book, messages),
              ImportOutcome::Imported);
    EXPECT_EQ(book.entries[3],
              Entry("003", "佐藤花子", "ｻﾄｳﾊﾅｺ", "hanako@example.jp", "0451112222"));
    EXPECT_EQ(book.entries[1], Entry("001", "鈴木一郎", "ｽｽﾞｷｲﾁﾛｳ", "", "09012345678"));
    EXPECT_EQ(book.entries[10], Entry("010", "ﾃｽﾄ", "ﾃｽﾄ", "test@example.jp", "*#100"));

    // A missing file and a folder both give CannotOpen without showing an error, as the empty
    // `errors` below proves.
    EXPECT_EQ(ImportPhoneBook(dir.path() / "missing.txt", book, messages),
              ImportOutcome::CannotOpen);
    fs::create_directory(dir.path() / "folder.txt");
    EXPECT_EQ(ImportPhoneBook(dir.path() / "folder.txt", book, messages),
              ImportOutcome::CannotOpen);
    EXPECT_EQ(messages.errors, "");
}

// Both huge inputs must be refused as invalid with the error shown and the book untouched: many
// lines totalling about 10 MB, and one line whose name is 1,000,000 bytes.
TEST(ImportPhoneBook, RefusesHugeFilesWithoutChangingTheBook) {
    TempDir dir;
    const std::string line = Line("", "a", "A");
    std::string tenMegabytes = kHeader;
    // Appends whole lines until the text reaches at least 10,000,000 bytes.
    while (tenMegabytes.size() < 10'000'000) {
        tenMegabytes += line;
    }
    const std::string cases[] = {
        tenMegabytes,
        kHeader + "\"1\",\"" + std::string(1'000'000, 'a') + "\",\"A\",\"\",\"\"\r\n",
    };
    for (const auto& content : cases) {
        const auto path = dir.Write("big.txt", content);
        const PhoneBook before = BookUsing({5});
        PhoneBook book = before;
        FakeMessages messages;
        EXPECT_EQ(ImportPhoneBook(path, book, messages), ImportOutcome::InvalidFile);
        EXPECT_TRUE(book == before);
        EXPECT_EQ(messages.errors, kInvalid);
    }
}

// Export writes kHeader and then one line per entry with a name, in position order, with numbers
// lacking leading zeros ("0", "42"). Entry 7 has a mail address but no name and is left out.
TEST(ExportPhoneBook, WritesNamedEntriesAndImportsBackUnchanged) {
    TempDir dir;
    PhoneBook book = BookUsing({});
    book.entries[0] = Entry("000", "山田太郎", "ﾔﾏﾀﾞﾀﾛｳ", "yamada@example.jp", "0312345678");
    book.entries[42] = Entry("042", "ｶﾀｶﾅ", "ｶﾀｶﾅ", "", "*#9");
    book.entries[499] = Entry("499", kMaxName, kMaxReading, kMaxMail, kMaxTel);
    book.entries[7].mail = "not exported: no name";
    const auto path = dir.path() / "book.txt";
    ASSERT_TRUE(ExportPhoneBook(path, book));

    EXPECT_EQ(*kit::ReadWholeFile(path),
              kHeader + Line("0", "山田太郎", "ﾔﾏﾀﾞﾀﾛｳ", "yamada@example.jp", "0312345678") +
                  Line("42", "ｶﾀｶﾅ", "ｶﾀｶﾅ", "", "*#9") + kLongestLine);

    // The target book already uses 1 and 2, to show an import merges into it and clears nothing.
    PhoneBook other = BookUsing({1, 2});
    FakeMessages messages;
    ASSERT_EQ(ImportPhoneBook(path, other, messages), ImportOutcome::Imported);
    for (const int position : {0, 42, 499}) {
        EXPECT_EQ(other.entries[position], book.entries[position]) << position;
    }
    EXPECT_EQ(other.entries[1].name, "used") << "an import clears nothing";
    // Two entries used before plus three imported leaves kPhoneBookSize - 5 free.
    EXPECT_EQ(other.FreeEntryCount(), kPhoneBookSize - 5);
    // Export fails when the target folder does not exist.
    EXPECT_FALSE(ExportPhoneBook(dir.path() / "missing" / "book.txt", book));
}

} // namespace
} // namespace kit
