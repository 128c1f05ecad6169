// The phone book dialog's list as rules: which slots it shows in which order,
// the column clicks and their header markers, the slot of a new entry, and
// the entry editor's checks.

#include "common/text/cp932.h"
#include "cordivo/forms/phone_book_entry_form.h"
#include "cordivo/forms/phone_book_form.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

// A book with the given slots in use, named as given.
PhoneBook BookOf(const std::vector<std::pair<int, std::string>>& named) {
    // Every slot is reset first. Each named slot then gets its memory number text, the given name
    // and the same reading "x", so a reading sort ties all of them. Slots not named stay as reset,
    // which the form treats as free.
    PhoneBook book;
    book.ResetEntries();
    for (const auto& [slot, name] : named) {
        book.entries[slot].number = MemoryNumberText(slot);
        book.entries[slot].name = name;
        book.entries[slot].reading = "x";
    }
    return book;
}

// Collects column 1, the name, of each row in display order. As the RowTexts check below shows,
// column 0 is the memory number and columns 2 to 4 are reading, mail and phone.
std::vector<std::string> Names(const PhoneBookForm& form) {
    std::vector<std::string> names;
    for (int row = 0; row < static_cast<int>(form.rows().size()); ++row) {
        names.push_back(form.RowTexts(row)[1]);
    }
    return names;
}

TEST(PhoneBookForm, ANewEntryTakesTheLowestFreeSlot) {
    PhoneBookForm form;
    form.Load(BookOf({{0, "a"}, {1, "b"}, {3, "d"}}));
    // Slots 0, 1 and 3 are used, so the lowest free slot is 2, whose memory number is the
    // zero-padded "002".
    const auto slot = form.LowestFreeSlot();
    ASSERT_EQ(slot, 2);
    EXPECT_EQ(form.MemoryNumberOf(*slot), "002");
    // Store returns the row that shows the entry. With the list in number order, the new slot 2
    // lands between b and d.
    const int row = form.Store(*slot, {"c", "C", "c@example.jp", "*#0312"});
    EXPECT_EQ(form.RowTexts(row),
              (std::array<std::string, 5>{"002", "c", "C", "c@example.jp", "*#0312"}));
    EXPECT_EQ(Names(form), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Store also writes the slot's number text into the book entry, not only into the row.
    EXPECT_EQ(form.book().entries[2].number, "002");
}

TEST(PhoneBookForm, AFullBookTakesNoNewEntryUntilOneIsDeleted) {
    PhoneBookForm form;
    std::vector<std::pair<int, std::string>> all;
    for (int slot = 0; slot < kPhoneBookSize; ++slot) {
        all.emplace_back(slot, "n" + std::to_string(slot));
    }
    // Every slot from 0 to kPhoneBookSize - 1 is named, so no slot is free. The 499 rows left
    // after one deletion put the size at 500.
    form.Load(BookOf(all));
    EXPECT_FALSE(form.CanAdd());
    EXPECT_EQ(form.LowestFreeSlot(), std::nullopt);

    // After Load the rows are in number order, so row 123 is slot 123.
    form.Delete(form.SlotOfRow(123));
    EXPECT_TRUE(form.CanAdd());
    EXPECT_EQ(form.LowestFreeSlot(), 123);
    EXPECT_EQ(form.rows().size(), 499u);
}

TEST(PhoneBookForm, DeletingTheOnlyEntryLeavesAnEmptyList) {
    PhoneBookForm form;
    form.Load(BookOf({{7, "only"}}));
    ASSERT_EQ(form.rows(), std::vector<int>{7});
    // Deleting removes the row and clears the slot in the book.
    form.Delete(form.SlotOfRow(0));
    EXPECT_TRUE(form.rows().empty());
    EXPECT_TRUE(form.CanAdd());
    EXPECT_TRUE(form.book().entries[7].name.empty());
    // The freed slot 7 is not chosen, because slot 0 is now the lowest free one.
    EXPECT_EQ(form.LowestFreeSlot(), 0);
}

// ASCII, then lead bytes 0x81..0x9F, then half-width katakana, then lead
// bytes 0xE0..0xFC: the order of the bytes taken as unsigned.
TEST(PhoneBookForm, NamesSortInCp932ByteOrder) {
    const std::string kanjiHigh = Sjis("漢"); // 0x8A 0xBF
    const std::string kanjiTop = Sjis("熙");  // 0xEA 0xA4
    const std::string halfWidth = Sjis("ｱ");  // 0xB1
    const std::string hiragana = Sjis("あ");  // 0x82 0xA0
    // Guards the premise that this kanji's lead byte lies above the single half-width katakana
    // byte, so it sorts last.
    ASSERT_GE(static_cast<unsigned char>(kanjiTop[0]), 0xE0);
    PhoneBookForm form;
    form.Load(BookOf(
        {{0, kanjiTop}, {1, halfWidth}, {2, kanjiHigh}, {3, "Zed"}, {4, hiragana}, {5, "abc"}}));
    // Clicking the name column sorts ascending by unsigned byte value with no case folding. "Zed"
    // (0x5A) comes before "abc" (0x61), and the CP932 names follow by first byte: 0x82, 0x8A,
    // 0xB1, 0xEA.
    form.ClickColumn(1);
    EXPECT_EQ(Names(form),
              (std::vector<std::string>{"Zed", "abc", hiragana, kanjiHigh, halfWidth, kanjiTop}));
    // A second click on the same column gives the exact reverse here, since no two names tie.
    form.ClickColumn(1);
    EXPECT_EQ(Names(form),
              (std::vector<std::string>{kanjiTop, halfWidth, kanjiHigh, hiragana, "abc", "Zed"}));
}

// Reading "other" sorts before "same", so a leads. The three ties b, c and d stay in slot order in
// both directions, which makes the descending list b, c, d, a rather than the ascending one
// reversed.
TEST(PhoneBookForm, EqualKeysKeepTheOrderOfTheirSlotsBothWays) {
    PhoneBookForm form;
    PhoneBook book = BookOf({{0, "b"}, {1, "a"}, {2, "c"}, {3, "d"}});
    book.entries[0].reading = "same";
    book.entries[1].reading = "other";
    book.entries[2].reading = "same";
    book.entries[3].reading = "same";
    form.Load(book);
    form.ClickColumn(2);
    EXPECT_EQ(Names(form), (std::vector<std::string>{"a", "b", "c", "d"}));
    form.ClickColumn(2);
    EXPECT_EQ(Names(form), (std::vector<std::string>{"b", "c", "d", "a"}));
}

// The sort mode is twice the column, plus one when descending. Name once is 2, name twice is 3,
// mail (column 3) ascending is 6, and phone (column 4) twice is 9.
TEST(PhoneBookForm, ColumnClicksAndTheirHeaderMarkers) {
    struct Case {
        const char* what;
        std::vector<int> clicks;
        int mode;
        int markedColumn;
        const char* marker;
    };
    // Clicking the sorted column flips its direction. Clicking another column starts that column
    // ascending, even after a descending sort. A newly opened list is number ascending, mode 0.
    const Case cases[] = {
        {"opened", {}, 0, 0, "メモリ番号　△"},
        {"number once", {0}, 1, 0, "メモリ番号　▽"},
        {"number twice", {0, 0}, 0, 0, "メモリ番号　△"},
        {"name once", {1}, 2, 1, "名前　△"},
        {"name twice", {1, 1}, 3, 1, "名前　▽"},
        {"name three times", {1, 1, 1}, 2, 1, "名前　△"},
        {"number after name", {1, 0}, 0, 0, "メモリ番号　△"},
        {"number after name descending", {1, 1, 0}, 0, 0, "メモリ番号　△"},
        {"mail after reading", {2, 3}, 6, 3, "メールアドレス　△"},
        {"phone twice", {4, 4}, 9, 4, "電話番号　▽"},
    };
    // Header texts without a marker. Only the sorted column adds a full-width space and △ for
    // ascending or ▽ for descending.
    const char* plain[] = {"メモリ番号", "名前", "フリガナ", "メールアドレス", "電話番号"};
    for (const auto& c : cases) {
        PhoneBookForm form;
        form.Load(BookOf({{0, "a"}}));
        for (const int column : c.clicks) {
            form.ClickColumn(column);
        }
        EXPECT_EQ(form.sortMode(), c.mode) << c.what;
        const auto headers = form.Headers();
        // Every other column must show its plain text, so only one header is marked at a time.
        for (int column = 0; column < kBookColumnCount; ++column) {
            EXPECT_EQ(headers[column], Sjis(column == c.markedColumn ? c.marker : plain[column]))
                << c.what << " column " << column;
        }
    }
}

TEST(PhoneBookForm, LoadingSortsByNumberAgain) {
    PhoneBookForm form;
    form.Load(BookOf({{2, "a"}, {0, "b"}}));
    form.ClickColumn(1);
    // Rows hold slot numbers: sorted by name, a (slot 2) comes before b (slot 0).
    EXPECT_EQ(form.rows(), (std::vector<int>{2, 0}));
    // Loading again, even the form's own book, resets the sort to memory number ascending.
    form.Load(form.book());
    EXPECT_EQ(form.sortMode(), 0);
    EXPECT_EQ(form.rows(), (std::vector<int>{0, 2}));
}

TEST(PhoneBookForm, TheCsvFileNameEndsInTxtInAnyCase) {
    // The name must end in ".txt" in any letter case, after a path with either separator. A
    // trailing space, a bare "txt" without a dot, another extension and an empty name all fail.
    EXPECT_TRUE(IsPhoneBookFileName("/home/user/book.txt"));
    EXPECT_TRUE(IsPhoneBookFileName("C:\\book.TxT"));
    EXPECT_FALSE(IsPhoneBookFileName("book.csv"));
    EXPECT_FALSE(IsPhoneBookFileName("book.txt "));
    EXPECT_FALSE(IsPhoneBookFileName("txt"));
    EXPECT_FALSE(IsPhoneBookFileName(""));
}

// Fields are checked in the order name, reading, mail, phone, and only the first failing field is
// reported. Name and reading are required; mail and phone may be empty.
TEST(PhoneBookEntryForm, ChecksInOrder) {
    const std::string required = Sjis("データの入力が必要です");
    const std::string tooLong = Sjis("「入力したデータが長すぎます。");
    const std::string invalid = Sjis("入力したデータが不正です");
    const std::string tenKanji = Sjis("一二三四五六七八九十");
    // Twenty double-byte characters take 40 bytes, over the 20-byte name limit that ten of them
    // (20 bytes) fit.
    const std::string twentyKanji = tenKanji + tenKanji;
    const std::string fullKatakana = Sjis("ヤマダ");
    const std::string halfKatakana = Sjis("ﾔﾏﾀﾞ ﾀﾛｳ");
    // "ソ" is 0x83 0x5C: its second byte looks like a backslash.
    const std::string backslashTrail = Sjis("ソ");
    // Guards the premise that the trail byte equals a backslash, so the accepted case below shows
    // the name check walks CP932 characters rather than single bytes.
    ASSERT_EQ(backslashTrail[1], '\\');
    struct Case {
        const char* what;
        PhoneBookEntryTexts entry;
        std::optional<FormFailure> failure;
    };
    const std::string nonCp932(1, kNoCp932Form);
    // Limits in bytes are 20 for name and reading, 64 for mail and 32 digits for phone. A name
    // refuses commas, backslashes, line breaks, "!" and text CP932 cannot hold. A reading takes
    // ASCII and half-width katakana but refuses full-width katakana and "=". Mail refuses
    // katakana. Phone refuses a hyphen but takes * and #.
    const Case cases[] = {
        {"a full entry", {"Yamada", "YAMADA", "a@b.jp", "*#0312"}, std::nullopt},
        {"mail and phone may be empty", {"Yamada", "Y", "", ""}, std::nullopt},
        {"empty name", {"", "", "", ""}, FormFailure{kEntryName, required}},
        {"10 double-byte characters", {tenKanji, "Y", "", ""}, std::nullopt},
        {"20 double-byte characters are 40 bytes",
         {twentyKanji, "Y", "", ""},
         FormFailure{kEntryName, tooLong}},
        {"21 bytes", {std::string(21, 'a'), "Y", "", ""}, FormFailure{kEntryName, tooLong}},
        {"20 bytes", {std::string(20, 'a'), std::string(20, 'b'), "", ""}, std::nullopt},
        {"comma in name", {"a,b", "Y", "", ""}, FormFailure{kEntryName, invalid}},
        {"backslash in name", {"a\\b", "Y", "", ""}, FormFailure{kEntryName, invalid}},
        {"double-byte with a backslash byte", {backslashTrail, "Y", "", ""}, std::nullopt},
        {"half-width katakana name", {halfKatakana, "Y", "", ""}, std::nullopt},
        {"line break in name", {"a\nb", "Y", "", ""}, FormFailure{kEntryName, invalid}},
        {"name CP932 cannot hold", {"a" + nonCp932, "Y", "", ""}, FormFailure{kEntryName, invalid}},
        {"empty reading", {"a", "", "", ""}, FormFailure{kEntryReading, required}},
        {"21-byte reading",
         {"a", std::string(21, 'b'), "", ""},
         FormFailure{kEntryReading, tooLong}},
        {"full-width katakana reading",
         {"a", fullKatakana, "", ""},
         FormFailure{kEntryReading, invalid}},
        {"half-width katakana reading", {"a", halfKatakana, "", ""}, std::nullopt},
        {"forbidden sign in reading", {"a", "a=b", "", ""}, FormFailure{kEntryReading, invalid}},
        {"65-byte mail", {"a", "b", std::string(65, 'm'), ""}, FormFailure{kEntryMail, tooLong}},
        {"64-byte mail", {"a", "b", std::string(64, 'm'), ""}, std::nullopt},
        {"katakana in mail", {"a", "b", halfKatakana, ""}, FormFailure{kEntryMail, invalid}},
        {"hyphen in phone", {"a", "b", "", "03-1234"}, FormFailure{kEntryTelNumber, invalid}},
        {"33-digit phone",
         {"a", "b", "", std::string(33, '1')},
         FormFailure{kEntryTelNumber, tooLong}},
        {"32-digit phone", {"a", "b", "", std::string(32, '1')}, std::nullopt},
        {"name checked before reading", {"a!", "", "", ""}, FormFailure{kEntryName, invalid}},
    };
    for (const auto& c : cases) {
        // Without a loaded entry, every field is checked.
        EXPECT_EQ(CheckPhoneBookEntry(c.entry), c.failure) << c.what;
    }
}

// A field left as loaded is not checked again (an entry the handset holds
// goes back unchanged); a changed one is, and the name and reading stay
// required.
TEST(PhoneBookEntryForm, FieldsLeftAsLoadedAreNotChecked) {
    const std::string required = Sjis("データの入力が必要です");
    // Each loaded field would fail its own check: "!" in the name, full-width katakana in the
    // reading, a kanji in the mail and a hyphen in the phone.
    const PhoneBookEntryTexts loaded{"a!b", Sjis("カナ"), Sjis("太郎@x"), "03-1234"};
    struct Case {
        const char* what;
        PhoneBookEntryTexts entry;
        std::optional<FormFailure> failure;
    };
    const Case cases[] = {
        {"untouched", loaded, std::nullopt},
        {"name changed",
         {"a!c", loaded.reading, loaded.mail, loaded.telNumber},
         Invalid(kEntryName)},
        {"reading changed",
         {loaded.name, Sjis("カタ"), loaded.mail, loaded.telNumber},
         Invalid(kEntryReading)},
        {"mail changed",
         {loaded.name, loaded.reading, Sjis("花@x"), loaded.telNumber},
         Invalid(kEntryMail)},
        {"phone changed",
         {loaded.name, loaded.reading, loaded.mail, "03-1235"},
         Invalid(kEntryTelNumber)},
        {"name emptied",
         {"", loaded.reading, loaded.mail, loaded.telNumber},
         FormFailure{kEntryName, required}},
    };
    for (const auto& c : cases) {
        // Given the loaded entry, a field equal to its loaded text skips its check. Changing one
        // field brings back the check for that field only.
        EXPECT_EQ(CheckPhoneBookEntry(c.entry, loaded), c.failure) << c.what;
    }
    // With both entries empty, every field is unchanged, yet the empty name still fails as
    // required, so being unchanged does not lift the required check.
    EXPECT_EQ(CheckPhoneBookEntry({}, {}), (FormFailure{kEntryName, required}))
        << "a new entry needs its name";
}

} // namespace
} // namespace kit
