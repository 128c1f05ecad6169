// The wireless and mail settings dialogs, offscreen, one at a time: their
// widgets bound to the form models, the files they write before a send, the
// import of an access point's save file, and the main dialog's buttons that
// open them. The link is a list of posted requests; results arrive through
// the real result router.

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/data/data_files.h"
#include "cordivo/data/section_files.h"
#include "cordivo/dialogs/mail_settings_dialog.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/dialogs/wireless_settings_dialog.h"
#include "cordivo/forms/cordivo_strings.h"
#include "cordivo/forms/form_checks.h"
#include "fake_link.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace kit {
namespace {

// Given in lower case; the dialog shows it upper case, as 00A0DE0123AB.
constexpr char kIdentifier[] = "00a0de0123ab";

// Builds before, then the section line, then each entry ended with CR LF, then after; for example
// SectionFile("Mail", {"a=1"}) gives "[Mail]\r\na=1\r\n".
std::string SectionFile(std::string_view section, const std::vector<std::string>& entries,
                        std::string_view before = "", std::string_view after = "") {
    std::string text(before);
    text += "[" + std::string(section) + "]\r\n";
    for (const auto& entry : entries) {
        text += entry + "\r\n";
    }
    return text + std::string(after);
}

// Profile 1 has fixed addresses and a key, profile 2 uses DHCP, profile 5 has a security mode but
// no SSID and so shows as not registered.
WirelessValues SampleWireless() {
    WirelessValues v;
    v.version = "1.00";
    // The key is 0123456789 and the last three fields are empty, which is why 1062 shows nothing
    // for profile 1.
    v.profiles[0] = {"OFFICE-AP",
                     "1",
                     "0123456789",
                     "0",
                     {"192", "168", "10", "21"},
                     {"255", "255", "255", "0"},
                     {"192", "168", "10", "1"},
                     {},
                     {},
                     {}};
    v.profiles[1].ssid = "WAREHOUSE";
    v.profiles[1].dhcp = "1";
    v.profiles[1].ipAddress = {"10", "0", "0", "5"};
    v.profiles[4].securityMode = "2"; // no SSID: not registered
    v.dataRate = "3";
    // The ticked channels in ascending order, padded with "0", then a last value the dialog keeps;
    // ticking 8 and clearing 6 turns 1, 6, 11 into 1, 8, 11, as the update test expects.
    v.scanChannels = {"1", "6", "11", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "9"};
    v.wirelessPort = "60062";
    return v;
}

class SettingsDialogsTest : public ::testing::Test, protected test::FakeLink {
protected:
    // The non-ASCII user folder puts non-ASCII characters into every path these tests use.
    SettingsDialogsTest() : FakeLink(kIdentifier, "café") {}
    void TearDown() override { ProcessingDialog::Close(); }

    // The path below DATA that the named file has for kIdentifier; the optional name is
    // dereferenced, so every file used here must have one.
    std::string DataFile(kit::DataFile file) const {
        return "DATA/" + *DataFileName(file, kIdentifier);
    }
    // Opens the dialog and answers its fetch with `fileText` as the fetched file.
    template <typename Dialog>
    std::unique_ptr<Dialog> Open(kit::DataFile file, const std::string& fileText) {
        // Show and the first processEvents post the fetch; the file is written before the good
        // result is delivered, and posted is cleared so tests see only later requests.
        auto dialog = std::make_unique<Dialog>(run);
        dialog->show();
        QApplication::processEvents();
        dir.Write(DataFile(file), fileText);
        router.PostResult({RESULT_RECEIVE, 1, 0});
        QApplication::processEvents();
        posted.clear();
        return dialog;
    }
    // Finds a control by its numeric id; a missing control or one of another type fails the
    // expectation with that id and returns null.
    template <typename T = QLineEdit> static T* Control(QWidget& dialog, int id) {
        auto* control = qobject_cast<T*>(ControlById(dialog, id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static QString Text(QWidget& dialog, int id) { return Control(dialog, id)->text(); }
    static void Type(QWidget& dialog, int id, const QString& text) {
        // Replaces the whole text in one step rather than appending to it.
        auto* edit = Control(dialog, id);
        edit->selectAll();
        edit->insert(text); // as typed: the typing limit applies
    }
    static void Click(QWidget& dialog, int id) { Control<QPushButton>(dialog, id)->click(); }
    static void Choose(QWidget& dialog, int id, int index) {
        // setCurrentIndex emits currentIndexChanged, so the dialog reacts as it would to a user's
        // choice.
        Control<QComboBox>(dialog, id)->setCurrentIndex(index);
    }

    ui::MessageScript messages_;
};

TEST_F(SettingsDialogsTest, WirelessShowsTheFetchedFile) {
    auto dialog = Open<WirelessSettingsDialog>(
        DataFile::Wireless, SectionFile("Wireless", WirelessEntries(SampleWireless())));
    auto* list = Control<QComboBox>(*dialog, 1058);
    // Twenty profiles, each shown as a two-digit number and its SSID, or 未登録 when it has none.
    ASSERT_EQ(list->count(), 20);
    EXPECT_EQ(list->itemText(0), QStringLiteral("01:OFFICE-AP"));
    EXPECT_EQ(list->itemText(4), QString::fromUtf8("05:未登録"));
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(Text(*dialog, 1060), QStringLiteral("OFFICE-AP"));
    EXPECT_EQ(Control<QComboBox>(*dialog, 1059)->currentIndex(), 1);
    EXPECT_EQ(Text(*dialog, 1061), QStringLiteral("0123456789"));
    EXPECT_EQ(Text(*dialog, 1008), QStringLiteral("192.168.10.21"));
    EXPECT_EQ(Text(*dialog, 1062), QString());
    EXPECT_FALSE(Control(*dialog, 1008)->isReadOnly());
    std::vector<int> ticked;
    // Collects the 1-based positions of the ticked channel boxes for comparison.
    for (std::size_t i = 0; i < kWirelessChannelBoxes.size(); ++i) {
        if (Control<QCheckBox>(*dialog, kWirelessChannelBoxes[i])->isChecked()) {
            ticked.push_back(static_cast<int>(i) + 1);
        }
    }
    EXPECT_EQ(ticked, (std::vector<int>{1, 6, 11}));
    EXPECT_FALSE(Control<QCheckBox>(*dialog, 1037)->isEnabled());
    // The stored data rate "3" shows as "2(Mbps)".
    EXPECT_EQ(Control<QComboBox>(*dialog, 1065)->currentText(), QStringLiteral("2(Mbps)"));
    EXPECT_EQ(Text(*dialog, 1004), QStringLiteral("60062"));
    EXPECT_EQ(Text(*dialog, 1005), QStringLiteral("00A0DE0123AB"));
    // The import's apply button stays disabled until an access point file has been read.
    EXPECT_FALSE(Control<QPushButton>(*dialog, 1041)->isEnabled());

    // Profile 2: DHCP ON locks the fixed addresses, which keep their text;
    // no encryption empties and locks the key.
    list->setCurrentIndex(1);
    // Profile 2 stores DHCP "1", which selects index 1 and makes the address edit read-only while
    // keeping its text.
    EXPECT_EQ(Control<QComboBox>(*dialog, 1038)->currentIndex(), 1);
    EXPECT_TRUE(Control(*dialog, 1008)->isReadOnly());
    EXPECT_EQ(Text(*dialog, 1008), QStringLiteral("10.0.0.5"));
    EXPECT_FALSE(Control(*dialog, 1062)->isReadOnly());
    EXPECT_TRUE(Control(*dialog, 1061)->isReadOnly());
    // Security index 2 unlocks the key; going back to index 0 empties it and locks it again.
    Choose(*dialog, 1059, 2);
    EXPECT_FALSE(Control(*dialog, 1061)->isReadOnly());
    Type(*dialog, 1061, QStringLiteral("0123456789abcdef0123456789"));
    Choose(*dialog, 1059, 0);
    EXPECT_EQ(Text(*dialog, 1061), QString());
    EXPECT_TRUE(Control(*dialog, 1061)->isReadOnly());
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(SettingsDialogsTest, WirelessProfilesRegisterDeleteAndSwitch) {
    auto dialog = Open<WirelessSettingsDialog>(
        DataFile::Wireless, SectionFile("Wireless", WirelessEntries(SampleWireless())));
    auto* list = Control<QComboBox>(*dialog, 1058);

    // Switching drops edits that were not registered.
    Type(*dialog, 1060, QStringLiteral("CHANGED"));
    // Leaving and returning to a profile reloads it from the registered values, so the
    // unregistered SSID is lost.
    list->setCurrentIndex(2);
    list->setCurrentIndex(0);
    EXPECT_EQ(Text(*dialog, 1060), QStringLiteral("OFFICE-AP"));

    // A refused mask: its message, the focus on it, the list as it was.
    Type(*dialog, 1060, QStringLiteral("NEW-AP"));
    Type(*dialog, 1009, QStringLiteral("255.255.255.255"));
    Control(*dialog, 1060)->setFocus();
    // 1063 registers the profile; with the mask refused, the focus moves to the mask edit and the
    // entry keeps its name.
    Click(*dialog, 1063);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{InvalidText()});
    EXPECT_EQ(dialog->focusWidget(), Control(*dialog, 1009));
    EXPECT_EQ(list->itemText(0), QStringLiteral("01:OFFICE-AP"));

    messages_.Clear();
    Type(*dialog, 1009, QStringLiteral("255.255.0.0"));
    // With a valid mask the entry is renamed and the selection stays on it.
    Click(*dialog, 1063);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(list->itemText(0), QStringLiteral("01:NEW-AP"));
    EXPECT_EQ(list->currentIndex(), 0);

    // 1064 deletes the profile: it shows as not registered, its fields empty, security 0 and DHCP
    // index 1.
    Click(*dialog, 1064);
    EXPECT_EQ(list->itemText(0), QString::fromUtf8("01:未登録"));
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(Text(*dialog, 1060), QString());
    EXPECT_EQ(Control<QComboBox>(*dialog, 1059)->currentIndex(), 0);
    EXPECT_EQ(Control<QComboBox>(*dialog, 1038)->currentIndex(), 1);
    EXPECT_EQ(Text(*dialog, 1008), QString());
    EXPECT_TRUE(posted.empty()) << "nothing is sent before 更新";
}

TEST_F(SettingsDialogsTest, WirelessUpdateWritesTheFileThenSends) {
    // A comment line before and another section after must both survive the rewrite unchanged.
    const std::string original = SectionFile("Wireless", WirelessEntries(SampleWireless()),
                                             "; handset\r\n", "[Other]\r\nkeep=me\r\n");
    auto dialog = Open<WirelessSettingsDialog>(DataFile::Wireless, original);

    // A refused port: focus on it, nothing written or sent.
    Type(*dialog, 1004, QStringLiteral("0"));
    Click(*dialog, 1066);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{InvalidText()});
    EXPECT_EQ(dialog->focusWidget(), Control(*dialog, 1004));
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(dir.Read(DataFile(DataFile::Wireless)), original);

    messages_.Clear();
    Type(*dialog, 1004, QStringLiteral("60070"));
    Type(*dialog, 1060, QStringLiteral("NEW-AP"));
    Control<QCheckBox>(*dialog, 1031)->setChecked(true);  // 8ch
    Control<QCheckBox>(*dialog, 1021)->setChecked(false); // 5ch (not ticked anyway)
    Control<QCheckBox>(*dialog, 1022)->setChecked(false); // 6ch
    Click(*dialog, 1066);
    EXPECT_TRUE(messages_.shown().empty());
    // The send uses kind 3 and names the wireless file for kIdentifier.
    EXPECT_EQ(posted, (std::vector<LinkRequest>{{LINK_SEND_FILES, 3, 0}}));
    EXPECT_EQ(session.transfers.names[0], *DataFileName(DataFile::Wireless, kIdentifier));

    // Only the SSID, the port and the channel list differ from what was fetched.
    WirelessValues expected = SampleWireless();
    expected.profiles[0].ssid = "NEW-AP";
    expected.wirelessPort = "60070";
    expected.scanChannels = {"1", "8", "11", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "9"};
    EXPECT_EQ(dir.Read(DataFile(DataFile::Wireless)),
              SectionFile("Wireless", WirelessEntries(expected), "; handset\r\n",
                          "[Other]\r\nkeep=me\r\n"));
}

TEST_F(SettingsDialogsTest, WirelessFileThatCannotBeWrittenIsNotSent) {
    // The handset's file lost its section line: it cannot be rewritten.
    auto dialog = Open<WirelessSettingsDialog>(DataFile::Wireless, "version=1\r\n");
    Type(*dialog, 1004, QStringLiteral("60070"));
    Click(*dialog, 1066);
    // The file is rewritten before any send, so when the rewrite fails nothing is posted and the
    // dialog stays open.
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{DataFileWriteFailedText()});
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(dialog->isVisible());
}

// The link reports a good fetch but the file is not there to read: a failed
// fetch (0xFF06), and nothing is written back.
TEST_F(SettingsDialogsTest, AFetchedFileThatCannotBeReadClosesTheDialog) {
    const auto check = [&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        // The result reports success but no file was written before it.
        router.PostResult({RESULT_RECEIVE, 1, 0});
        QApplication::processEvents();
        EXPECT_EQ(messages_.Texts(), std::vector<std::string>{LinkErrorText(
                                         Sjis("データの取得に失敗しました"), kErrorDataFile)});
        EXPECT_FALSE(dialog.isVisible());
        // DATA stays empty, so the dialog wrote nothing back.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "DATA"));
        messages_.Clear();
    };
    WirelessSettingsDialog wireless(run);
    check(wireless);
    MailSettingsDialog mail(run);
    check(mail);
}

TEST_F(SettingsDialogsTest, WirelessImportsAnAccessPointSaveFile) {
    auto dialog = Open<WirelessSettingsDialog>(
        DataFile::Wireless, SectionFile("Wireless", WirelessEntries(SampleWireless())));
    // Six leading lines, then a wlan 1 block with SSID and shared key, then a wlan 0 block; the
    // import takes AP-SSID and the key from the wlan 1 block.
    const std::string saved = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nconfig wlan 1\r\nSSID: AP-SSID\r\n"
                              "Shared Key  1, size 104, 00112233445566778899AABBCC\r\n"
                              "config wlan 0\r\nSSID: other\r\n";
    // The upper-case name is accepted and its twelve characters after AP20 are shown; the same
    // name in lower case is refused.
    const auto good = dir.Write("AP20ABCDEF012345.TXT", saved);
    const auto badName = dir.Write("ap20abcdef012345.txt", saved);
    QString choice;
    ui::ModalScript files([&](QDialog& opened) {
        auto& chooser = dynamic_cast<QFileDialog&>(opened);
        // The chooser opens in the temp folder, and choice decides what it returns on each click.
        EXPECT_EQ(ToPath(chooser.directory().absolutePath()), dir.path());
        chooser.selectFile(choice);
        return static_cast<int>(QDialog::Accepted);
    });

    choice = ToQString(badName);
    Click(*dialog, 1043);
    EXPECT_EQ(messages_.Texts(),
              std::vector<std::string>{Sjis("ＡＰの設定保存ファイルではありません")});
    EXPECT_FALSE(Control<QPushButton>(*dialog, 1041)->isEnabled());

    messages_.Clear();
    choice = ToQString(good);
    Click(*dialog, 1043);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(Text(*dialog, 1042), QStringLiteral("AP20ABCDEF012345.TXT"));
    EXPECT_EQ(Text(*dialog, 1044), QStringLiteral("ABCDEF012345"));
    EXPECT_EQ(Text(*dialog, 1045), QStringLiteral("AP-SSID"));
    ASSERT_TRUE(Control<QPushButton>(*dialog, 1041)->isEnabled());

    // Into profile 1, whose address edits keep what they show.
    Type(*dialog, 1062, QStringLiteral("192.168.10.254"));
    // 1041 applies the import to profile 1: SSID, security index 2 and key come from the file,
    // while the address typed beforehand stays.
    Click(*dialog, 1041);
    EXPECT_EQ(Control<QComboBox>(*dialog, 1058)->itemText(0), QStringLiteral("01:AP-SSID"));
    EXPECT_EQ(Text(*dialog, 1060), QStringLiteral("AP-SSID"));
    EXPECT_EQ(Control<QComboBox>(*dialog, 1059)->currentIndex(), 2);
    EXPECT_EQ(Text(*dialog, 1061), QStringLiteral("00112233445566778899AABBCC"));
    EXPECT_EQ(Text(*dialog, 1062), QStringLiteral("192.168.10.254"));

    // A file that went away keeps the previous import.
    choice = ToQString(dir.path() / "AP20000000000000.txt");
    // A missing file shows an access failure and keeps the name from the earlier import.
    Click(*dialog, 1043);
    EXPECT_EQ(messages_.Texts(),
              std::vector<std::string>{Sjis("ファイルのアクセスに失敗しました")});
    EXPECT_EQ(Text(*dialog, 1042), QStringLiteral("AP20ABCDEF012345.TXT"));
}

TEST_F(SettingsDialogsTest, LimitsRestrictTypingOnly) {
    WirelessValues values = SampleWireless();
    // Forty characters, more than the edit accepts when typing.
    values.profiles[0].ssid = std::string(40, 'L'); // longer than the edit takes
    auto dialog = Open<WirelessSettingsDialog>(DataFile::Wireless,
                                               SectionFile("Wireless", WirelessEntries(values)));
    EXPECT_EQ(Text(*dialog, 1060).size(), 40) << "shown whole";
    // An untouched long value passes registration unchanged.
    Click(*dialog, 1063);
    EXPECT_TRUE(messages_.shown().empty()) << "an untouched value goes back as it was";
    auto* ssid = Control(*dialog, 1060);
    ssid->setFocus();
    ssid->end(false);
    // After one backspace there are 39 characters, and registering refuses them as too long.
    QTest::keyClick(ssid, Qt::Key_Backspace);
    Click(*dialog, 1063);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{TooLongText()})
        << "the check decides about an edited one";

    auto* port = Control(*dialog, 1004);
    port->clear();
    // Typing seven digits stops at five.
    QTest::keyClicks(port, QStringLiteral("1234567"));
    EXPECT_EQ(port->text(), QStringLiteral("12345"));
}

TEST_F(SettingsDialogsTest, MailShowsChecksWritesAndSends) {
    MailValues stored;
    stored.version = "1.02";
    stored.userName = "Taro";
    stored.mailAddr = "taro@example.jp";
    stored.storeCopy = "1";
    // Stored with a literal backslash-n, which the edit shows as a line break.
    stored.signature = "Taro\\nSales";
    stored.checkInterval = "15";
    stored.checkIntervalFlag = "1";
    const std::string original = SectionFile("Mail", MailEntries(stored));
    auto dialog = Open<MailSettingsDialog>(DataFile::Mail, original);
    EXPECT_EQ(Text(*dialog, 1051), QStringLiteral("Taro"));
    // The ports were left empty in the file; the edits show 110 and 25, which the update later
    // writes.
    EXPECT_EQ(Text(*dialog, 1010), QStringLiteral("110"));
    EXPECT_EQ(Text(*dialog, 1011), QStringLiteral("25"));
    EXPECT_EQ(Control(*dialog, 1009)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Control<QComboBox>(*dialog, 1031)->currentText(), QString::fromUtf8("しない"));
    auto* signature = Control<QPlainTextEdit>(*dialog, 1015);
    EXPECT_EQ(signature->toPlainText(), QStringLiteral("Taro\nSales"));
    EXPECT_EQ(Text(*dialog, 1012), QStringLiteral("15"));

    struct Refusal {
        int control;
        QString text;
        std::string message;
    };
    // A comma, a character with no CP932 code, leading zeros and an empty interval; each must
    // bring its message, move the focus to the control, then have its text restored.
    const Refusal refusals[] = {
        {kMailName, QStringLiteral("Taro, Y."), InvalidText()},
        {kMailName, QString::fromUtf8("Taro€"), InvalidText()}, // not in CP932
        {kMailPopPort, QStringLiteral("0110"), InvalidText()},
        {kMailCheckInterval, QStringLiteral("05"), InvalidText()},
        {kMailCheckInterval, QString(), TooLongText()},
    };
    for (const auto& r : refusals) {
        messages_.Clear();
        const QString before = Text(*dialog, r.control);
        Type(*dialog, r.control, r.text);
        Click(*dialog, 1029);
        EXPECT_EQ(messages_.Texts(), std::vector<std::string>{r.message}) << r.control;
        EXPECT_EQ(dialog->focusWidget(), Control(*dialog, r.control)) << r.control;
        Type(*dialog, r.control, before);
    }
    // After all the refusals nothing was sent and the file is unchanged.
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(dir.Read(DataFile(DataFile::Mail)), original);

    // Two signature lines of 29 characters fill the 60 bytes; typing stops there.
    signature->clear();
    signature->setFocus();
    QTest::keyClicks(signature, QString(29, QLatin1Char('a')));
    QTest::keyClick(signature, Qt::Key_Return);
    // Stored as 29 bytes, a two-byte backslash-n and 29 bytes, which makes 60, so the thirtieth b
    // is refused.
    QTest::keyClicks(signature, QString(30, QLatin1Char('b')));
    EXPECT_EQ(signature->toPlainText(),
              QString(29, QLatin1Char('a')) + QLatin1Char('\n') + QString(29, QLatin1Char('b')));
    // Index 0 of the server copy list is stored as "0".
    Choose(*dialog, kMailServerCopy, 0); // する
    // Interval 0 is accepted: it clears the flag and keeps the stored interval 15.
    Type(*dialog, kMailCheckInterval, QStringLiteral("0"));
    messages_.Clear();
    Click(*dialog, 1029);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(posted, (std::vector<LinkRequest>{{LINK_SEND_FILES, 4, 0}}));

    MailValues expected = stored;
    // The fields that were empty are written with the values the dialog showed for them.
    expected.popBeforeSmtp = "1"; // an empty value shows and stores する
    expected.popPort = "110";
    expected.smtpPort = "25";
    expected.storeCopy = "0";
    expected.signatureIns = "0";
    expected.quote = "0";
    expected.signature = std::string(29, 'a') + "\\n" + std::string(29, 'b');
    expected.checkIntervalFlag = "0"; // the interval stays 15
    EXPECT_EQ(dir.Read(DataFile(DataFile::Mail)), SectionFile("Mail", MailEntries(expected)));
}

// "更新" without a change sends the file as it was fetched: characters with two
// codes in CP932 (Ⅰ 0xFA4A and 0x8754, ≒ 0x8790 and 0x81E0) keep theirs, and
// bytes that are no CP932 text (0x85 0x40) are neither refused nor replaced.
TEST_F(SettingsDialogsTest, MailUpdateWithoutAChangeWritesTheFetchedBytes) {
    MailValues stored;
    stored.version = "1.02";
    stored.userName = "\xFA\x4A\x87\x90\x85\x40";
    stored.signature = "\x87\x90\\n\xFA\x4A";
    stored.popPort = "110";
    stored.smtpPort = "25";
    stored.checkInterval = "15";
    stored.checkIntervalFlag = "1";
    stored.popBeforeSmtp = stored.storeCopy = stored.signatureIns = stored.quote = "0";
    const std::string original = SectionFile("Mail", MailEntries(stored));
    auto dialog = Open<MailSettingsDialog>(DataFile::Mail, original);
    // Sending with no edits must reproduce the fetched bytes exactly.
    Click(*dialog, 1029);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(posted, (std::vector<LinkRequest>{{LINK_SEND_FILES, 4, 0}}));
    EXPECT_EQ(dir.Read(DataFile(DataFile::Mail)), original);
}

// Every control the user operates is named for assistive tools: a button or
// box by its text, an edit or list by its label (the label's relation; an
// edit takes the label's text as its name).
TEST_F(SettingsDialogsTest, EveryControlIsNamedByItsLabelOrText) {
    // Built without show, so no fetch runs; only the widgets are inspected.
    WirelessSettingsDialog wireless(run);
    MailSettingsDialog mail(run);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&wireless, &mail}) {
        std::map<QWidget*, QString> labels;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // Keys are the buddies; a label without a buddy goes under null and matches no
            // control.
            labels[label->buddy()] = label->text();
        }
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            const std::string name = control->objectName().toStdString();
            // Only widgets that carry a control id take part.
            if (!control->property(ui::kControlIdProperty).isValid()) {
                continue;
            }
            // Any QAbstractButton, check boxes included, must carry its own text.
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                EXPECT_FALSE(button->text().isEmpty()) << name;
                continue;
            }
            ASSERT_TRUE(labels.count(control)) << name << " has no label";
            EXPECT_FALSE(labels[control].isEmpty()) << name;
            if (qobject_cast<QLineEdit*>(control) != nullptr) {
                // Line edits must also expose their label's text as their accessible name.
                EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name),
                          labels[control])
                    << name;
            }
        }
    }
}

TEST_F(SettingsDialogsTest, MainDialogButtonsOpenTheDialogs) {
    run.commandLine.mode = 0;
    CordivoMainDialog menu(run);
    menu.show();
    // The connect result completes the login and enables the menu buttons.
    router.PostResult({RESULT_CONNECT, 1, 0});
    QApplication::processEvents();

    struct Case {
        int button;
        QString title;
        std::uint32_t kind;
        bool linkLost;
    };
    // The wireless button (kind 3) gets an ordinary failed fetch; the mail button (kind 4) loses
    // the link.
    const Case cases[] = {
        {1002, QString::fromUtf8("無線設置データ設定"), 3, false},
        {1003, QString::fromUtf8("メール設定"), 4, true},
    };
    for (const auto& c : cases) {
        posted.clear();
        QString opened;
        ui::ModalScript modal([&](QDialog& dialog) {
            opened = dialog.windowTitle();
            // The opened dialog takes over results from the menu while it runs.
            EXPECT_EQ(router.CurrentResultWindow(), &dialog);
            QApplication::processEvents(); // its start: the fetch
            EXPECT_EQ(posted, (std::vector<LinkRequest>{{LINK_RECEIVE_FILES, c.kind, 0}}));
            // Both answers close the dialog; only the lost link ends the run as well.
            router.PostResult({c.linkLost ? RESULT_LINK_LOST : RESULT_RECEIVE, 0, 0xFF02});
            QApplication::processEvents();
            return dialog.result();
        });
        Click(menu, c.button);
        EXPECT_EQ(opened, c.title);
        EXPECT_EQ(run.endFlag, c.linkLost ? 1 : 0);
        // After a lost link the menu hides; after an ordinary failure the menu gets the results
        // again.
        EXPECT_EQ(menu.isVisible(), !c.linkLost) << "a lost link ends the menu";
        if (!c.linkLost) {
            EXPECT_EQ(router.CurrentResultWindow(), &menu);
        }
    }
}

} // namespace
} // namespace kit
