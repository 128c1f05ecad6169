// The phone book dialog over the real serial link thread, the real transfer
// programs and the serial handset simulator: the dialog fetches the
// handset's phone book, one entry is added in the entry editor, a CSV file is
// imported, and "更新" sends the file back. The handset then holds every
// entry, at its memory number.

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/data/phone_book.h"
#include "cordivo/dialogs/phone_book_dialog.h"
#include "cordivo/dialogs/phone_book_entry_dialog.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/transport/usb_thread.h"
#include "tests/support/link_run.h"
#include "tests/support/serial_handset.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// Its own port number, so this test's simulator does not share a device with the serial link
// tests.
constexpr int kComPort = 7;
constexpr char kFileName[] = "dat_tel_0123456789AB.ini";

using test::WaitUntil;

// The handset's own file: two entries, one of them with a name only (not in
// use), as a handset writes it.
std::string HandsetFile() {
    // CRLF lines, as the handset writes them. The version is checked again in the file sent back.
    std::string text = "[Tel]\r\nversion=7\r\n";
    const auto entry = [&](int i, const std::string& flag, const std::string& name,
                           const std::string& reading) {
        const std::string key = "LocalBook[" + std::to_string(i) + "].";
        text += key + "Flag=" + flag + "\r\n" + key + "No=" + std::to_string(i) + "\r\n" + key +
                "Name=" + name + "\r\n" + key + "Furigana=" + reading + "\r\n" + key + "Mail=\r\n" +
                key + "Outside_Line_Number1=0312345678\r\n";
    };
    entry(0, "2", Sjis("山田"), Sjis("ﾔﾏﾀﾞ"));
    // Slot 1 has flag 1 and is not listed, so the new entry can take it. Slot 2 is absent.
    entry(1, "1", "half", "");
    entry(3, "2", "Suzuki", "SUZUKI");
    return text;
}

TEST(CordivoPhoneBookE2E, EditImportAndUpdateReachTheHandset) {
    if (const std::string tool = test::MissingTool({"python3", "rz", "sz"}); !tool.empty()) {
        GTEST_SKIP() << tool << " is not installed (tools/kit.sh installs it)";
    }
    test::TempDir dir;
    test::CopyTransferPrograms(dir.path());
    const fs::path store = dir.path() / "handset";
    fs::create_directories(store);
    // Written in binary so the CRLF and Shift_JIS bytes reach the simulator's store unchanged.
    std::ofstream(store / kFileName, std::ios::binary) << HandsetFile();
    // Two additions and one line for memory number 3.
    const fs::path csv =
        dir.Write("import.txt",
                  Sjis("\"メモリ番号\",\"名前\",\"フリガナ\",\"メールアドレス\",\"電話番号\"\r\n") +
                      "\"\",\"Tanaka\",\"TANAKA\",\"t@example.jp\",\"*#01\"\r\n"
                      "\"3\",\"Suzuki Jiro\",\"JIRO\",\"\",\"\"\r\n"
                      "\"\",\"Ito\",\"ITO\",\"\",\"9\"\r\n");

    test::HandsetSimulator sim(dir.path(), kComPort, store);
    ASSERT_TRUE(sim.Start()) << sim.Errors();

    test::LinkRun link(dir.path());
    link.Start<CUsbThread>(SerialLinkConfig{kComPort, dir.path(), {}});
    // The login must succeed before the dialog opens, because the dialog fetches over this
    // session.
    ASSERT_EQ(link.Request({LINK_CONNECT, 0, 0}, 10000), (LinkResult{RESULT_CONNECT, 1, 0}));

    CordivoRun run = link.DialogRun();
    // Captures each message box instead of showing it, so the test can read the texts.
    ui::MessageScript messages;
    PhoneBookDialog dialog(run);
    dialog.show();
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("phoneBookList"));
    // Waits until either the list fills or a message box reports a failed fetch.
    ASSERT_TRUE(WaitUntil(
        [&] { return list->topLevelItemCount() > 0 || !messages.shown().empty(); }, 60000))
        << "the fetch";
    ASSERT_TRUE(messages.shown().empty()) << messages.Texts()[0];
    // Two listed entries: slot 1's flag-1 entry is not shown.
    ASSERT_EQ(list->topLevelItemCount(), 2);

    // A new entry takes slot 1, the lowest free one.
    {
        // Answers the entry dialog when it opens modally, fills its fields and registers. The
        // script ends with the block.
        ui::ModalScript editor([](QDialog& opened) {
            auto& box = dynamic_cast<PhoneBookEntryDialog&>(opened);
            box.findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Kato"));
            box.findChild<QLineEdit*>(QStringLiteral("readingEdit"))
                ->setText(QString::fromUtf8("ｶﾄｳ"));
            box.findChild<QLineEdit*>(QStringLiteral("phoneNumberEdit"))
                ->setText(QStringLiteral("100"));
            box.findChild<QPushButton*>(QStringLiteral("registerButton"))->click();
            return box.result();
        });
        dialog.findChild<QPushButton*>(QStringLiteral("newEntryButton"))->click();
    }
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QString::fromStdString(csv.string()));
    dialog.findChild<QPushButton*>(QStringLiteral("importButton"))->click();
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{Sjis("データのインポートに成功しました")});
    // Five rows: the two fetched, Kato, and the Tanaka and Ito additions. Suzuki Jiro replaces
    // Suzuki in slot 3.
    EXPECT_EQ(list->topLevelItemCount(), 5);

    // Cleared so that the wait below sees only the update's message.
    messages.Clear();
    dialog.findChild<QPushButton*>(QStringLiteral("updateButton"))->click();
    ASSERT_TRUE(WaitUntil([&] { return !messages.shown().empty(); }, 60000)) << "the send";
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Sjis("データの更新に成功しました")});

    std::ifstream sentFile(store / "received" / kFileName, std::ios::binary);
    const std::string sent{std::istreambuf_iterator<char>(sentFile), {}};
    PhoneBook handset;
    ASSERT_TRUE(ParsePhoneBook(sent, handset));
    EXPECT_EQ(handset.version, "7");
    struct Expected {
        int slot;
        std::string name, reading, mail, tel;
    };
    // Additions without a number take the lowest free slots. Slot 1 is taken by Kato and slot 3 by
    // the CSV line, so Tanaka gets 2 and Ito gets 4.
    const Expected expected[] = {
        {0, Sjis("山田"), Sjis("ﾔﾏﾀﾞ"), "", "0312345678"},
        {1, "Kato", Sjis("ｶﾄｳ"), "", "100"},
        {2, "Tanaka", "TANAKA", "t@example.jp", "*#01"},
        {3, "Suzuki Jiro", "JIRO", "", ""},
        {4, "Ito", "ITO", "", "9"},
    };
    // Counts the entries that have a name. Slot 1's "half" entry was replaced, so the total must
    // be exactly five.
    int inUse = 0;
    for (const auto& entry : handset.entries) {
        inUse += entry.name.empty() ? 0 : 1;
    }
    EXPECT_EQ(inUse, 5);
    for (const auto& e : expected) {
        const auto& entry = handset.entries[e.slot];
        EXPECT_EQ(entry.number, MemoryNumberText(e.slot)) << e.slot;
        EXPECT_EQ(entry.name, e.name) << e.slot;
        EXPECT_EQ(entry.reading, e.reading) << e.slot;
        EXPECT_EQ(entry.mail, e.mail) << e.slot;
        EXPECT_EQ(entry.telNumber, e.tel) << e.slot;
    }
    // The file sent back writes every slot, up to index 499, including the unused ones.
    EXPECT_NE(sent.find("LocalBook[499].Flag=1\r\n"), std::string::npos) << "all 500 entries";

    // Closes the dialog before ending the link thread, which the dialog's run uses.
    dialog.reject();
    link.thread->End();
}

} // namespace
} // namespace kit
