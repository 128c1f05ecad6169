// The phone book dialog and its entry editor, offscreen, with a fake link:
// the list the fetched file gives, the entry editor's buttons, header clicks,
// the CSV exchange with its messages and "更新".

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/data/phone_book.h"
#include "cordivo/dialogs/phone_book_dialog.h"
#include "cordivo/dialogs/phone_book_entry_dialog.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/forms/cordivo_strings.h"
#include "tests/gui/cordivo_dialogs/fake_link.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace kit {
namespace {

using test::Control;

// The fetched phone book's path inside the fake link's folder.
constexpr char kTelFile[] = "TELBOOK/dat_tel_0123456789AB.ini";

// Makes a book of version "2" with every entry reset, then fills the given slots. The number comes
// from MemoryNumberText, so slot 4 shows as "004"; the reading is "R" plus the name and the mail
// is the name at example.jp.
PhoneBook BookOf(const std::vector<std::pair<int, std::string>>& named) {
    PhoneBook book;
    book.version = "2";
    book.ResetEntries();
    for (const auto& [slot, name] : named) {
        auto& entry = book.entries[slot];
        entry.number = MemoryNumberText(slot);
        entry.name = name;
        entry.reading = "R" + name;
        entry.mail = name + "@example.jp";
        entry.telNumber = "0312";
    }
    return book;
}

class PhoneBookDialogTest : public ::testing::Test {
protected:
    void TearDown() override { ProcessingDialog::Close(); }

    // Opens the dialog and answers its fetch with `book`.
    std::unique_ptr<PhoneBookDialog> Open(const PhoneBook& book) {
        auto dialog = std::make_unique<PhoneBookDialog>(link_.run);
        dialog->show();
        QApplication::processEvents();
        link_.dir.Write(kTelFile, FormatPhoneBook(book));
        link_.Deliver(RESULT_RECEIVE, 1);
        return dialog;
    }
    static QTreeWidget* List(QWidget& dialog) { return Control<QTreeWidget>(dialog, 1021); }
    static QPushButton* Button(QWidget& dialog, int id) { return Control<QPushButton>(dialog, id); }
    // Each row's text in one column, as CP932 bytes.
    static std::vector<std::string> Column(QWidget& dialog, int column) {
        std::vector<std::string> texts;
        QTreeWidget* list = List(dialog);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            texts.push_back(ToCp932(list->topLevelItem(row)->text(column)));
        }
        return texts;
    }
    static QString Header(QWidget& dialog, int column) {
        return List(dialog)->headerItem()->text(column);
    }
    // Runs the entry editor the next button opens with `fill`.
    static ui::ModalScript Editor(std::function<void(PhoneBookEntryDialog&)> fill) {
        return ui::ModalScript([fill](QDialog& opened) {
            auto& editor = dynamic_cast<PhoneBookEntryDialog&>(opened);
            fill(editor);
            return editor.result();
        });
    }
    static void Type(QWidget& editor, int id, const char* utf8) {
        Control<QLineEdit>(editor, id)->setText(QString::fromUtf8(utf8));
    }

    test::FakeLink link_{"0123456789AB", "ダウンロード/山田のキット"};
    ui::MessageScript messages_;
};

// The fetch is of kind 2 and transfers one file into TELBOOK. The list then shows only filled
// slots, in slot order, although the book gave slot 4 before slot 0.
TEST_F(PhoneBookDialogTest, FetchesTheBookAndListsTheEntriesInUse) {
    auto dialog = std::make_unique<PhoneBookDialog>(link_.run);
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(link_.posted, (std::vector<LinkRequest>{{LINK_RECEIVE_FILES, 2, 0}}));
    EXPECT_EQ(link_.Transfers(),
              std::vector<std::string>{"dat_tel_0123456789AB.ini <- " +
                                       PathToUtf8((link_.dir.path() / kTelFile).make_preferred())});
    ASSERT_NE(ProcessingDialog::Current(), nullptr);
    EXPECT_EQ(ProcessingDialog::Current()->text(), QString::fromUtf8("アドレス帳データ取得中"));

    link_.dir.Write(kTelFile, FormatPhoneBook(BookOf({{4, "d"}, {0, "a"}})));
    link_.Deliver(RESULT_RECEIVE, 1);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(Column(*dialog, 0), (std::vector<std::string>{"000", "004"}));
    EXPECT_EQ(Column(*dialog, 3), (std::vector<std::string>{"a@example.jp", "d@example.jp"}));
    // The list starts sorted by memory number ascending, which its header marks with △.
    EXPECT_EQ(Header(*dialog, 0), QString::fromUtf8("メモリ番号　△"));
    EXPECT_EQ(Header(*dialog, 4), QString::fromUtf8("電話番号"));
    const int widths[] = {100, 150, 150, 150, 150};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(List(*dialog)->columnWidth(column), widths[column]);
    }
    // New is enabled while the book has free slots.
    EXPECT_TRUE(Button(*dialog, 1039)->isEnabled());
}

// A file the link fetched but that holds no phone book: 0xFF06, the dialog
// closes and nothing is written back.
TEST_F(PhoneBookDialogTest, AnUnreadableFetchedFileFailsWithFF06) {
    auto dialog = std::make_unique<PhoneBookDialog>(link_.run);
    dialog->show();
    QApplication::processEvents();
    // The file has a section and a version but no phone book in it.
    link_.dir.Write(kTelFile, "[Mail]\r\nversion=1\r\n");
    link_.Deliver(RESULT_RECEIVE, 1);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{LinkErrorText(
                                     Sjis("データの取得に失敗しました"), kErrorDataFile)});
    // The dialog closes, the fetched file is left as it was, and the only request posted is the
    // fetch.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(link_.dir.Read(kTelFile), "[Mail]\r\nversion=1\r\n");
    EXPECT_EQ(link_.posted.size(), 1u);
}

// Slots 0, 1 and 3 are in use, so the new entry gets 002, shown read-only. The editor refuses one
// phone number with a message and focus back on that field, then accepts another.
TEST_F(PhoneBookDialogTest, NewEntryTakesTheLowestFreeSlotAfterTheEditorsChecks) {
    auto dialog = Open(BookOf({{0, "a"}, {1, "b"}, {3, "d"}}));
    bool sawNumber = false;
    {
        auto editor = Editor([&](PhoneBookEntryDialog& box) {
            sawNumber = Control<QLineEdit>(box, 1074)->text() == QStringLiteral("002") &&
                        Control<QLineEdit>(box, 1074)->isReadOnly();
            Type(box, 1075, "Sato");
            Type(box, 1076, "ｻﾄｳ");
            Type(box, 1005, "03-1234");
            Button(box, 1034)->click();
            EXPECT_EQ(box.result(), QDialog::Rejected) << "a refused phone number keeps it open";
            EXPECT_EQ(box.focusWidget(), Control<QLineEdit>(box, 1005));
            Type(box, 1005, "*#0312");
            Button(box, 1034)->click();
        });
        Button(*dialog, 1039)->click();
    }
    EXPECT_TRUE(sawNumber);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{Sjis("入力したデータが不正です")});
    EXPECT_EQ(Column(*dialog, 0), (std::vector<std::string>{"000", "001", "002", "003"}));
    EXPECT_EQ(Column(*dialog, 2)[2], Sjis("ｻﾄｳ"));
    // The new row becomes the current one.
    EXPECT_EQ(List(*dialog)->currentItem(), List(*dialog)->topLevelItem(2));
}

TEST_F(PhoneBookDialogTest, EditNeedsARowAndADoubleClickWithoutModifierKeys) {
    auto dialog = Open(BookOf({{0, "a"}, {5, "f"}}));
    int opened = 0;
    auto editor = Editor([&](PhoneBookEntryDialog& box) {
        ++opened;
        EXPECT_EQ(Control<QLineEdit>(box, 1074)->text(), QStringLiteral("005"));
        EXPECT_EQ(Control<QLineEdit>(box, 1075)->text(), QStringLiteral("f"));
        Type(box, 1075, "F2");
        Button(box, 1034)->click();
    });
    // Edit with no row selected only shows a message and opens nothing.
    Button(*dialog, 1040)->click();
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{Sjis("データが選択されていません")});
    EXPECT_EQ(opened, 0);

    QTreeWidget* list = List(*dialog);
    // The second row's center in viewport coordinates, where the double clicks land.
    const QPoint row = list->visualItemRect(list->topLevelItem(1)).center();
    // Double clicks with Shift, Ctrl or Alt open no editor; only a plain one does, and then the
    // edited name shows in the list.
    for (const auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, modifier, row);
    }
    EXPECT_EQ(opened, 0);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Column(*dialog, 1), (std::vector<std::string>{"a", "F2"}));
}

// Editing one field of an entry leaves the others' bytes as they were loaded,
// even characters with two codes in CP932 (Ⅰ 0xFA4A, ≒ 0x8790) and bytes that
// are no CP932 text (0x85 0x40), which a round trip through the widget would
// change or refuse.
TEST_F(PhoneBookDialogTest, FieldsTheEditorLeavesKeepTheirBytes) {
    PhoneBook book = BookOf({{0, "a"}});
    book.entries[0].name = "\xFA\x4A\x87\x90\x85\x40";
    auto dialog = Open(book);
    auto editor = Editor([&](PhoneBookEntryDialog& box) {
        Type(box, 1005, "0399");
        Button(box, 1034)->click();
    });
    List(*dialog)->setCurrentItem(List(*dialog)->topLevelItem(0));
    Button(*dialog, 1040)->click();
    // Update writes the book, so the parsed file is compared with the loaded entry with only its
    // phone number changed.
    Button(*dialog, 1029)->click();
    EXPECT_TRUE(messages_.shown().empty());
    PhoneBook sent;
    ASSERT_TRUE(ParsePhoneBook(link_.dir.Read(kTelFile), sent));
    auto expected = book.entries[0];
    expected.telNumber = "0399";
    EXPECT_EQ(sent.entries[0], expected);
}

TEST_F(PhoneBookDialogTest, HeaderClicksSortAndMarkTheColumn) {
    auto dialog = Open(BookOf({{0, "b"}, {1, "c"}, {2, "a"}}));
    QHeaderView* header = List(*dialog)->header();
    // A point 20 pixels into the name column's header section, at mid-height.
    const QPoint name = QPoint(header->sectionViewportPosition(1) + 20, header->height() / 2);
    // Clicks alternate ascending and descending. The clicked column gets the marker while the
    // memory-number header loses its own.
    const std::vector<std::pair<const char*, std::vector<std::string>>> clicks{
        {"名前　△", {"a", "b", "c"}},
        {"名前　▽", {"c", "b", "a"}},
        {"名前　△", {"a", "b", "c"}},
    };
    for (const auto& [marker, names] : clicks) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, name);
        EXPECT_EQ(Header(*dialog, 1), QString::fromUtf8(marker));
        EXPECT_EQ(Header(*dialog, 0), QString::fromUtf8("メモリ番号"));
        EXPECT_EQ(Column(*dialog, 1), names);
    }
}

TEST_F(PhoneBookDialogTest, DeletingTheOnlyEntryAndAFullBook) {
    // Delete without a selection only shows a message. With the one row selected it empties the
    // list, and New stays enabled.
    auto dialog = Open(BookOf({{9, "only"}}));
    Button(*dialog, 1041)->click();
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{Sjis("データが選択されていません")});
    List(*dialog)->setCurrentItem(List(*dialog)->topLevelItem(0));
    Button(*dialog, 1041)->click();
    EXPECT_EQ(List(*dialog)->topLevelItemCount(), 0);
    EXPECT_TRUE(Button(*dialog, 1039)->isEnabled());
    // The first dialog is closed before the full book opens in a second one.
    dialog->reject();

    std::vector<std::pair<int, std::string>> all;
    for (int slot = 0; slot < kPhoneBookSize; ++slot) {
        all.emplace_back(slot, "n");
    }
    // A book using every slot lists 500 rows and disables New.
    auto full = Open(BookOf(all));
    EXPECT_EQ(List(*full)->topLevelItemCount(), 500);
    EXPECT_FALSE(Button(*full, 1039)->isEnabled());
}

// The chooser opens in the program folder. A .csv pick is refused with a message and leaves the
// field empty, while an upper-case .TXT pick is taken.
TEST_F(PhoneBookDialogTest, FileReferenceTakesOnlyTextFiles) {
    auto dialog = Open(BookOf({}));
    for (const char* name : {"book.csv", "book.TXT"}) {
        link_.dir.Write(name, "");
    }
    QString choice;
    ui::ModalScript chooser([&](QDialog& opened) {
        auto& files = dynamic_cast<QFileDialog&>(opened);
        EXPECT_EQ(ToPath(files.directory().absolutePath()), link_.session.folders.programFolder);
        files.selectFile(choice);
        return static_cast<int>(QDialog::Accepted);
    });
    choice = ToQString(link_.dir.path() / "book.csv");
    Button(*dialog, 1037)->click();
    EXPECT_EQ(messages_.Texts(),
              std::vector<std::string>{Sjis("指定したファイルはアドレス帳ファイルではありません")});
    EXPECT_TRUE(Control<QLineEdit>(*dialog, 1038)->text().isEmpty());

    choice = ToQString(link_.dir.path() / "book.TXT");
    Button(*dialog, 1037)->click();
    EXPECT_EQ(Control<QLineEdit>(*dialog, 1038)->text(), choice);
}

TEST_F(PhoneBookDialogTest, ExportAndImportWithTheirMessages) {
    auto dialog = Open(BookOf({{0, "a"}, {1, "b"}}));
    auto* fileName = Control<QLineEdit>(*dialog, 1038);
    const auto path = [&](const char* name) { return ToQString(link_.dir.path() / name); };
    // A CSV with a header row and one quoted row, which the import refuses; its bytes must stay as
    // they are (see the last check).
    const std::string invalidCsv = "header\r\n\"0\",\"x,y\",\"R\",\"\",\"\"\r\n";
    link_.dir.Write("invalid.txt", invalidCsv);
    // The first row has no memory number and is added as c; the second, numbered 1, replaces entry
    // 1 with B.
    link_.dir.Write("more.txt",
                    "header\r\n\"\",\"c\",\"C\",\"\",\"1\"\r\n\"1\",\"B\",\"B\",\"\",\"\"\r\n");
    struct Step {
        const char* what;
        QString name;
        bool importing;
        std::vector<std::string> messages;
        std::vector<std::string> names;
    };
    const std::vector<Step> steps{
        {"not a text file", path("book.csv"), false, {Sjis("ファイル名が不正です")}, {"a", "b"}},
        {"export",
         path("out.TXT"),
         false,
         {Sjis("データのエクスポートに成功しました")},
         {"a", "b"}},
        {"export into a missing folder",
         path("missing/out.txt"),
         false,
         {Sjis("データのエクスポートに失敗しました")},
         {"a", "b"}},
        {"import a file not there",
         path("none.txt"),
         true,
         {Sjis("データのインポートに失敗しました")},
         {"a", "b"}},
        {"import a file the core refuses",
         path("invalid.txt"),
         true,
         {Sjis("インポートファイルが不正です")},
         {"a", "b"}},
        {"import",
         path("more.txt"),
         true,
         {Sjis("データのインポートに成功しました")},
         {"a", "B", "c"}},
    };
    // Each step starts without messages, sets the file name and presses import (1035) or export
    // (1036). Its messages and the resulting name column are checked together.
    for (const auto& step : steps) {
        messages_.Clear();
        fileName->setText(step.name);
        Button(*dialog, step.importing ? 1035 : 1036)->click();
        EXPECT_EQ(messages_.Texts(), step.messages) << step.what;
        EXPECT_EQ(Column(*dialog, 1), step.names) << step.what;
    }
    // The export has a CP932 header row and every field quoted. Memory numbers are written
    // unpadded, and each line ends in CRLF.
    EXPECT_EQ(link_.dir.Read("out.TXT"),
              Sjis("\"メモリ番号\",\"名前\",\"フリガナ\",\"メールアドレス\",\"電話番号\"\r\n") +
                  "\"0\",\"a\",\"Ra\",\"a@example.jp\",\"0312\"\r\n"
                  "\"1\",\"b\",\"Rb\",\"b@example.jp\",\"0312\"\r\n");
    EXPECT_EQ(link_.dir.Read("invalid.txt"), invalidCsv);
}

// With 499 slots used, importing two new rows asks whether to continue with one free slot.
// Answering No leaves all 499 entries.
TEST_F(PhoneBookDialogTest, ImportAskedAboutTooFewFreeEntriesChangesNothingOnNo) {
    std::vector<std::pair<int, std::string>> named;
    for (int slot = 0; slot < kPhoneBookSize - 1; ++slot) {
        named.emplace_back(slot, "n");
    }
    auto dialog = Open(BookOf(named));
    link_.dir.Write("two.txt", "h\r\n\"\",\"x\",\"X\",\"\",\"\"\r\n\"\",\"y\",\"Y\",\"\",\"\"\r\n");
    Control<QLineEdit>(*dialog, 1038)->setText(ToQString(link_.dir.path() / "two.txt"));
    messages_.Answer(ui::MessageAnswer::No);
    Button(*dialog, 1035)->click();
    EXPECT_EQ(messages_.Texts(),
              std::vector<std::string>{
                  Sjis("2件の追加になりますが1件の空きしかありません。続行しますか？")});
    EXPECT_EQ(messages_.shown()[0].buttons, ui::MessageButtons::YesNo);
    EXPECT_EQ(List(*dialog)->topLevelItemCount(), 499);
}

TEST_F(PhoneBookDialogTest, UpdateWritesTheWholeBookThenSends) {
    auto dialog = Open(BookOf({{0, "a"}}));
    link_.posted.clear();
    auto editor = Editor([](PhoneBookEntryDialog& box) {
        Type(box, 1075, "b");
        Type(box, 1076, "B");
        Button(box, 1034)->click();
    });
    Button(*dialog, 1039)->click();
    // Edits stay local until 更新.
    EXPECT_TRUE(link_.posted.empty()) << "edits are sent on 更新 only";

    Button(*dialog, 1029)->click();
    // Update writes the whole book, version included, and posts a single send of kind 2. A
    // successful send result shows a message and leaves the dialog open.
    EXPECT_EQ(link_.posted, (std::vector<LinkRequest>{{LINK_SEND_FILES, 2, 0}}));
    EXPECT_EQ(ProcessingDialog::Current()->text(), QString::fromUtf8("アドレス帳データ更新中"));
    PhoneBook sent;
    ASSERT_TRUE(ParsePhoneBook(link_.dir.Read(kTelFile), sent));
    EXPECT_EQ(sent.version, "2");
    EXPECT_EQ(sent.entries[1].name, "b");
    EXPECT_EQ(sent.entries[1].number, "001");
    link_.Deliver(RESULT_SEND, 1);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{Sjis("データの更新に成功しました")});
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PhoneBookDialogTest, EveryControlHasAName) {
    auto dialog = Open(BookOf({}));
    // An editor for slot 000 with empty fields, built directly so its controls can be checked for
    // names.
    PhoneBookEntryDialog editor("000", {});
    EXPECT_EQ(test::ControlsWithoutName(*dialog), std::vector<std::string>{});
    EXPECT_EQ(test::ControlsWithoutName(editor), std::vector<std::string>{});
}

} // namespace
} // namespace kit
