/*
 * Exercises the launcher's settings dialog on a temporary program directory whose settings file
 * does not exist at first, so a missing file proves that nothing was saved. Each test fills
 * QLineEdit fields found by object name and presses update or cancel. It then checks the recorded
 * message boxes, which widget holds the focus, whether the dialog stayed open, and what the INI
 * file holds when read back through ReadProfileString. Off Windows, the serial-port list is tested
 * with COMn entries in the program directory that link to pseudo-terminals, one of them held open
 * by another SerialPort.
 */
#include "common/platform/private_profile.h"
#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "tests/support/temp_dir.h"
#include "trelliq/launcher_settings_dialog.h"
#include "trelliq/trelliq_strings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include "common/serial/serial_port.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace trelliq {
namespace {

using kit::ui::MessageIcon;

// A program directory with its settings held in memory, as the launcher has
// them when it opens the dialog.
class SettingsDialogTest : public ::testing::Test {
protected:
    // Gives every test known values in memory: the second port shows up saved unchanged, and COM
    // port 1 makes the first list entry the selected one.
    SettingsDialogTest() {
        kit::LocateSettingsFileIn(settings, dir.path());
        settings.port = 60060;
        settings.port2 = 60061;
        settings.comPort = 1;
    }

    QLineEdit* Edit(LauncherSettingsDialog& dialog, const char* id) {
        // Returns nullptr when no edit has that object name.
        return dialog.findChild<QLineEdit*>(QString::fromLatin1(id));
    }
    // A click, which also takes the focus to the button.
    void Press(LauncherSettingsDialog& dialog, const char* id) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(id));
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    std::string Stored(const char* section, const char* key) {
        // The "(missing)" default keeps an absent key apart from an empty stored value.
        return kit::ReadProfileString(settings.file, section, key, "(missing)");
    }

    kit::test::TempDir dir;
    kit::SharedSettings settings;
    kit::ui::MessageScript messages;
};

TEST_F(SettingsDialogTest, RefusesInvalidFieldWithMessageAndFocusAndSavesNothing) {
    const std::string badData = TrelliqStrings().Text(kDataLengthInvalid);
    // One expected text covers both the length cases and the content cases below.
    ASSERT_EQ(badData, TrelliqStrings().Text(kDataContentInvalid)); // the same words
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"wirelessSettingsPortEdit", "0"},
        {"wirelessSettingsPortEdit", "65536"},
        {"wirelessSettingsPortEdit", "12a"},
        {"wirelessSettingsPortEdit", ""},
        {"cordlessSettingsPortEdit", "0"},
        {"ftpServerAddressEdit", "1.2.34"},
        {"ftpServerAddressEdit", "1.2.3.256"},
        {"ftpUserNameEdit", "user name"},
        {"ftpPasswordEdit", "pass word"},
        {"imagePathEdit", "fw path"},
        // Characters that CP932 cannot hold are refused, not saved as "?".
        {"ftpUserNameEdit", "user€"},
        {"ftpPasswordEdit", "passé"},
        {"imagePathEdit", "/fw/😀"},
    };
    for (const auto& c : cases) {
        messages.Clear();
        // A fresh dialog for each case, so each case has only its own one bad field.
        LauncherSettingsDialog dialog(settings);
        dialog.show();
        Edit(dialog, c.field)->setText(QString::fromUtf8(c.text));
        Press(dialog, "updateButton");

        // ASSERT stops the whole test at the first case that shows the wrong messages, or none.
        ASSERT_EQ(messages.Texts(), std::vector<std::string>{badData}) << c.field << " " << c.text;
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Stop);
        // The press moved the focus to the update button, so this proves the dialog put the focus
        // back on the refused field.
        EXPECT_EQ(dialog.focusWidget(), Edit(dialog, c.field)) << c.field << " " << c.text;
        EXPECT_TRUE(dialog.isVisible());
        // The file never existed, so its absence shows that no field was written before the
        // refusal.
        EXPECT_FALSE(std::filesystem::exists(settings.file));
    }
}

TEST_F(SettingsDialogTest, SavesCheckedFieldsAndCloses) {
    LauncherSettingsDialog dialog(settings);
    dialog.show();
    Edit(dialog, "wirelessSettingsPortEdit")->setText(QStringLiteral("1024"));
    Edit(dialog, "ftpServerAddressEdit")->setText(QStringLiteral("192.168.001.010"));
    Edit(dialog, "ftpUserNameEdit")->setText(QStringLiteral("admin"));
    Edit(dialog, "ftpPasswordEdit")->setText(QStringLiteral("abc"));
    Edit(dialog, "imagePathEdit")->setText(QStringLiteral("/fw/ap.bin"));
    // Index 8 is the ninth entry, COM9, which is stored as port 9.
    dialog.findChild<QComboBox*>(QStringLiteral("cordlessSerialPortCombo"))->setCurrentIndex(8);
    Press(dialog, "updateButton");

    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.port, 1024);
    EXPECT_EQ(Stored("SOCK", "PORTNO"), "1024");
    // Untouched in the dialog, the second port is still written, from the fixture's value.
    EXPECT_EQ(Stored("SOCK", "PORT2NO"), "60061");
    EXPECT_EQ(Stored("FTP", "SRVNAME"), "192.168.001.010");
    EXPECT_EQ(Stored("FTP", "USRNAME"), "admin");
    // The password is not stored as typed.
    EXPECT_EQ(Stored("FTP", "PWD"), "345"); // scrambled
    EXPECT_EQ(Stored("FTP", "IMGPATH"), "/fw/ap.bin");
    EXPECT_EQ(Stored("USB", "PORTNO"), "9");
}

TEST_F(SettingsDialogTest, InputLimitsAndTypedSerialPortText) {
    LauncherSettingsDialog dialog(settings);
    dialog.show();
    const struct {
        const char* field;
        int limit;
    } limits[] = {{"wirelessSettingsPortEdit", 5}, {"cordlessSettingsPortEdit", 5},
                  {"ftpServerAddressEdit", 15},    {"ftpUserNameEdit", 32},
                  {"ftpPasswordEdit", 32},         {"imagePathEdit", 64}};
    for (const auto& limit : limits) {
        QLineEdit* edit = Edit(dialog, limit.field);
        const QString shown = edit->text();
        edit->clear();
        edit->setFocus();
        // Types one character more than the limit. The length check below shows that typing stops
        // at the limit.
        QTest::keyClicks(edit, QString(limit.limit + 1, QLatin1Char('1')));
        EXPECT_EQ(edit->text().size(), limit.limit) << limit.field;
        // Puts back the loaded text, since a field full of '1' characters, such as the server
        // address, would be refused on update.
        edit->setText(shown);
    }
    EXPECT_EQ(Edit(dialog, "ftpPasswordEdit")->echoMode(), QLineEdit::Password);

    // Text typed over the selected entry selects nothing, which saves COM1.
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cordlessSerialPortCombo"));
    // Index 4 alone would have saved port 5.
    combo->setCurrentIndex(4);
    combo->setEditText(QStringLiteral("COM5"));
    Press(dialog, "updateButton");
    EXPECT_EQ(Stored("USB", "PORTNO"), "1");
}

// A value loaded from the file is shown whole: "更新" saves it back as it was,
// or refuses it with its message and leaves the file alone.
TEST_F(SettingsDialogTest, LoadedValuesAreShownWholeAndCheckedOnUpdate) {
    // 38 characters is within what the file format accepts.
    const std::string user(38, 'u'); // valid: up to 40
    const std::string path(90, 'p'); // the dialog takes up to 64
    const std::string file = "[SOCK]\r\nPORTNO=60060\r\nPORT2NO=60061\r\n[FTP]\r\nUSRNAME=" + user +
                             "\r\nIMGPATH=" + path + "\r\n[USB]\r\nPORTNO=1\r\n";
    dir.Write("Skyvane.ini", file);
    // ASSERT stops the test if the file cannot be loaded.
    ASSERT_TRUE(kit::LoadSharedSettings(kit::SettingsProgram::Trelliq, settings));

    LauncherSettingsDialog dialog(settings);
    dialog.show();
    // Both loaded values come back whole, even the path longer than the 64 characters that typing
    // allows.
    EXPECT_EQ(Edit(dialog, "ftpUserNameEdit")->text(), QString::fromStdString(user));
    EXPECT_EQ(Edit(dialog, "imagePathEdit")->text(), QString::fromStdString(path));
    // The length check on update refuses the 90-character path.
    Press(dialog, "updateButton");
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{TrelliqStrings().Text(kDataLengthInvalid)});
    EXPECT_EQ(dialog.focusWidget(), Edit(dialog, "imagePathEdit"));
    EXPECT_TRUE(dialog.isVisible());
    // The refused update leaves the file byte for byte as it was written.
    EXPECT_EQ(dir.Read("Skyvane.ini"), file);

    messages.Clear();
    Edit(dialog, "imagePathEdit")->setText(QStringLiteral("/fw/ap.bin"));
    Press(dialog, "updateButton");
    EXPECT_TRUE(messages.shown().empty());
    // The 38-character user name goes back to the file unchanged beside the corrected path.
    EXPECT_EQ(Stored("FTP", "USRNAME"), user);
    EXPECT_EQ(Stored("FTP", "IMGPATH"), "/fw/ap.bin");
}

TEST_F(SettingsDialogTest, SaveFailureShowsMessageAndKeepsDialogOpen) {
    const std::string before = "[SOCK]\r\nPORTNO=60060\r\n";
    const struct {
        const char* name;
        std::function<void()> breakFile;
        std::function<bool()> untouched;
    } cases[] = {
        // The INI writer refuses a file without the owner-write bit, even for root.
        {"ReadOnly",
         [&] {
             dir.Write("Skyvane.ini", before);
             std::filesystem::permissions(settings.file, std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
         },
         [&] { return Stored("SOCK", "PORTNO") == "60060"; }},
#if !defined(_WIN32) // Windows gives symbolic links only to administrators.
        // A file that cannot even be looked up.
        {"SymbolicLinkLoop", [&] { std::filesystem::create_symlink(settings.file, settings.file); },
         [&] { return std::filesystem::is_symlink(settings.file); }},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the fixture's file name, so whatever the previous case left there is
        // removed first.
        std::filesystem::remove(settings.file);
        c.breakFile();
        messages.Clear();
        LauncherSettingsDialog dialog(settings);
        dialog.show();
        Edit(dialog, "wirelessSettingsPortEdit")->setText(QStringLiteral("2000"));
        Press(dialog, "updateButton");

        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{TrelliqStrings().Text(kSettingsWriteFailed)});
        EXPECT_EQ(messages.shown().at(0).icon, MessageIcon::Stop);
        EXPECT_TRUE(dialog.isVisible());
        // A refused save leaves the dialog open without an Accepted result.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // Each case checks that the broken file still looks as its setup left it.
        EXPECT_TRUE(c.untouched());
    }
}

TEST_F(SettingsDialogTest, CancelLeavesTheFileAlone) {
    LauncherSettingsDialog dialog(settings);
    dialog.show();
    Edit(dialog, "wirelessSettingsPortEdit")->setText(QStringLiteral("2000"));
    Press(dialog, "cancelButton");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancel writes nothing, so the file that never existed is still absent.
    EXPECT_FALSE(std::filesystem::exists(settings.file));
}

// COMn links in the program directory lead to serial devices off Windows
// only; on Windows COMn is the system's port.
#if !defined(_WIN32)
// A pseudo-terminal standing in for a serial device; its terminal side is
// what a COMn link in the program directory points at.
class PseudoTerminal {
public:
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal. On any
    // failure, device_ stays empty.
    PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            // grantpt and unlockpt must both succeed before ptsname's path can be opened.
            device_ = ptsname(master_);
        }
    }
    ~PseudoTerminal() {
        // The master is kept open for the object's lifetime, so the terminal side stays available
        // to open until destruction.
        if (master_ >= 0) {
            close(master_);
        }
    }
    const std::string& device() const { return device_; }

private:
    int master_;
    std::string device_;
};

TEST_F(SettingsDialogTest, SerialPortListShowsWhichPortsOpenAndKeepsHeldOnesSelectable) {
    PseudoTerminal free;
    PseudoTerminal held;
    if (free.device().empty() || held.device().empty()) {
        // Skips rather than fails where the machine cannot create the two terminals.
        GTEST_SKIP() << "no pseudo-terminals on this machine";
    }
    // COM2 and COM3 lead to devices; the others are plain files, which no
    // serial port open accepts (so /dev devices of the machine play no part).
    for (int number = 1; number <= 9; ++number) {
        // Creates plain empty files for all nine names first. Two of them are then swapped for
        // links.
        dir.Write("COM" + std::to_string(number), "");
    }
    std::filesystem::remove(dir.path() / "COM2");
    std::filesystem::remove(dir.path() / "COM3");
    std::filesystem::create_symlink(free.device(), dir.path() / "COM2");
    std::filesystem::create_symlink(held.device(), dir.path() / "COM3");
    kit::SerialPort otherProgram;
    // Holding COM3 open makes the dialog's attempt to open it fail, as with a port in use by
    // another program.
    ASSERT_TRUE(otherProgram.Open(dir.path() / "COM3"));

    LauncherSettingsDialog dialog(settings);
    dialog.show();
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cordlessSerialPortCombo"));
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries << combo->itemText(i);
    }
    // COM2 is the only entry marked as opening. COM3 is marked like the plain files.
    EXPECT_EQ(entries, QString::fromUtf8("無効:COM1 有効:COM2 無効:COM3 無効:COM4 無効:COM5 "
                                         "無効:COM6 無効:COM7 無効:COM8 無効:COM9")
                           .split(QLatin1Char(' ')));
    // The selected entry follows the fixture's COM port 1.
    EXPECT_EQ(combo->currentIndex(), 0);

    // Index 2 is COM3, the held port, which can still be chosen and saved as port 3.
    combo->setCurrentIndex(2);
    Press(dialog, "updateButton");
    EXPECT_EQ(Stored("USB", "PORTNO"), "3");
}
#endif

} // namespace
} // namespace trelliq
