/*
 * Tests the encryption page, CWepView, driven through a FakeHost that records each posted block
 * and the progress text, while MessageScript captures the message boxes shown. A search result fed
 * through Deliver fills the device list and sets which band radios and encryption types are
 * offered; the chosen type then governs the key edit, the generate button and the copy and paste
 * actions. Pressing the set button checks selection, device kinds and key before posting
 * ConsoleRequest blocks, stations first. Each result fed back through view.Deliver marks a row and
 * decides the next block and whether progress closes. With host.batchWidth above one, access
 * points go out together and one restart confirmation follows.
 */
#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "skyvane/pages/wep_view.h"
#include "tests/gui/skyvane_pages/fake_host.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

using test::FakeHost;
using test::Result;

DeviceRecord Device(int kind, std::string ip) {
    DeviceRecord d;
    d.kind = kind;
    d.ip = std::move(ip);
    d.mac = "0080451200" + d.ip.substr(d.ip.size() - 2);
    d.user = "admin";
    d.password = "pw" + d.ip.substr(d.ip.size() - 1);
    return d;
}

std::string Text(int id) {
    return SkyvaneStrings().Text(id);
}

class WepViewTest : public ::testing::Test {
protected:
    // The view takes host in its constructor, and members are built in declaration order, so host
    // must stay declared above view.
    WepViewTest() : view(host) { view.show(); }

    template <typename T> T* Find(const char* id) {
        return view.findChild<T*>(QString::fromLatin1(id));
    }
    void Press(const char* id) { QTest::mouseClick(Find<QPushButton>(id), Qt::LeftButton); }
    // Gives nullptr when no action has that object name, and the tests call through the result
    // unchecked, so the names must match the view's actions.
    QAction* Action(const char* id) {
        for (QAction* action : view.KeyEditActions())
            if (action->objectName() == QLatin1String(id))
                return action;
        return nullptr;
    }
    // Wraps the devices in a successful search result; the page refills its list and works out the
    // band and type offer from the kinds delivered.
    void Deliver(std::vector<DeviceRecord> devices) {
        auto result = Result(code::kStartSearch, true);
        result->devices = std::move(devices);
        view.Deliver(std::move(result));
    }
    // Reads the combo afresh on every pass, since its entries change with the delivered kinds and
    // the band chosen.
    QStringList Entries() {
        QStringList entries;
        for (int i = 0; i < Find<QComboBox>("encryptionTypeCombo")->count(); ++i)
            entries.append(Find<QComboBox>("encryptionTypeCombo")->itemText(i));
        return entries;
    }
    // findText gives -1 for text not in the combo, and setCurrentIndex(-1) leaves nothing
    // selected, so a misspelled type shows up only in a later expectation.
    void SelectType(const char* text) {
        auto* combo = Find<QComboBox>("encryptionTypeCombo");
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(text)));
    }
    void SetKey(const QString& key) { Find<QLineEdit>("encryptionKeyEdit")->setText(key); }
    QString Key() { return Find<QLineEdit>("encryptionKeyEdit")->text(); }
    QString ResultOf(int row) { return view.List().topLevelItem(row)->text(kColumnResult); }
    // The page finds the row for a result by the ip carried in text.
    MessageBlockPtr EncryptionResult(const std::string& ip, bool ok, int messageId = 0) {
        auto result = Result(code::kStartEncryption, ok, messageId);
        result->text = ip;
        return result;
    }
    const ConsoleRequest& Posted(std::size_t i) {
        return std::get<ConsoleRequest>(host.posted.at(i)->request);
    }

    FakeHost host;
    CWepView view;
    kit::ui::MessageScript messages;
};

TEST_F(WepViewTest, OpensWithTheTemplatesListAndFollowsTheSearchedKinds) {
    // Before any search, five types are offered and WEP152 is the one shown.
    EXPECT_EQ(Entries().size(), 5);
    EXPECT_EQ(Find<QComboBox>("encryptionTypeCombo")->currentText(),
              QString::fromUtf8("WEP152bit(16進数32桁)"));

    // Access points of the older family only: 802.11a alone, AES-OCB offered last.
    Deliver({Device(kKindAccessPoint, "10.0.0.11"), Device(kKindStation, "10.0.0.12")});
    // With only older-family access points and a station, 802.11a is checked and 802.11b/g cannot
    // be chosen.
    EXPECT_TRUE(Find<QRadioButton>("band11aRadio")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("band11bgRadio")->isEnabled());
    EXPECT_EQ(Entries().size(), 5);
    EXPECT_EQ(Find<QComboBox>("encryptionTypeCombo")->currentText(),
              QString::fromUtf8("AES-OCB(16進数32桁)"));

    // Both bands: a click on 802.11b/g drops AES-OCB and clears the key.
    Deliver({Device(kKindDualBandAccessPoint, "10.0.0.21")});
    EXPECT_TRUE(Find<QRadioButton>("band11bgRadio")->isEnabled());
    // A dual-band access point raises the offer to seven types.
    EXPECT_EQ(Entries().size(), 7);
    SetKey(QStringLiteral("abcdefgh"));
    QTest::mouseClick(Find<QRadioButton>("band11bgRadio"), Qt::LeftButton);
    EXPECT_TRUE(Find<QRadioButton>("band11bgRadio")->isChecked());
    EXPECT_FALSE(Entries().contains(QString::fromUtf8("AES-OCB(16進数32桁)")));
    EXPECT_EQ(Find<QComboBox>("encryptionTypeCombo")->currentText(),
              QString::fromUtf8("TKIP(WPA-PSK)(ASCII文字8～63桁)"));
    EXPECT_TRUE(Key().isEmpty());

    // A failed search leaves the list and the offer as they were.
    view.Deliver(Result(code::kStartSearch, false, msg::kCancelled));
    // Six, not seven: the earlier 802.11b/g click removed AES-OCB, and the failed search rebuilds
    // nothing.
    EXPECT_EQ(Entries().size(), 6);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(msg::kCancelled)});
}

TEST_F(WepViewTest, KeyControlsFollowTheType) {
    Deliver({Device(kKindDualBandAccessPoint, "10.0.0.21")});
    auto* key = Find<QLineEdit>("encryptionKeyEdit");
    // With the 無効 type there is no key, so the edit, the generate button and both clipboard
    // actions are all disabled.
    SelectType("無効");
    EXPECT_FALSE(key->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("generateKeyButton")->isEnabled());
    EXPECT_FALSE(Action("copyKeyAction")->isEnabled());
    EXPECT_FALSE(Action("pasteKeyAction")->isEnabled());

    SelectType("WEP64bit(16進数10桁)");
    ASSERT_TRUE(key->isEnabled());
    EXPECT_TRUE(Action("pasteKeyAction")->isEnabled());
    key->setFocus();
    // Trace: 0 and a are kept; F, the space and g are refused, uppercase included; 9 through 2
    // bring the key to ten, so the final 3 and 4 are cut.
    QTest::keyClicks(key, QStringLiteral("0aF g9bcdef1234"));
    EXPECT_EQ(key->text(), QStringLiteral("0a9bcdef12")); // hex digits only, ten at most

    SelectType("AES-CCM(ASCII文字8～63桁)");
    // Changing the type clears the key, since a key of one type need not fit another.
    EXPECT_TRUE(key->text().isEmpty());
    QTest::keyClicks(key, QStringLiteral("my pass!"));
    // Sent straight to the edit with its text, so the katakana goes through the same filter as
    // typing and is refused, as is the space in "my pass!".
    QKeyEvent katakana(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ア"));
    QApplication::sendEvent(key, &katakana);
    EXPECT_EQ(key->text(), QStringLiteral("mypass!"));

    // Generated keys: 63 printable characters, or the exact number of hex digits.
    Press("generateKeyButton");
    EXPECT_EQ(key->text().size(), 63);
    // Generating also moves the focus away to the device list.
    EXPECT_EQ(view.focusWidget(), &view.List());
    SelectType("WEP128bit(16進数26桁)");
    Press("generateKeyButton");
    // The key is validated in its CP932 form, the encoding it is sent in.
    EXPECT_TRUE(KeyIsValid(TypeOf(EncryptionChoice::Wep128), kit::ToCp932(key->text())))
        << key->text().toStdString();

    // Copy and paste through the system clipboard; the paste keeps only key characters.
    Action("copyKeyAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), key->text());
    QGuiApplication::clipboard()->setText(
        QStringLiteral("01:23:AB:cd:EF:45:67:89:aa:bb:cc:dd:ee:ff"));
    // Trace: the colons are dropped from the clipboard text, leaving 28 hex digits; they are
    // lowercased and cut to the 26 that WEP128 takes.
    Action("pasteKeyAction")->trigger();
    EXPECT_EQ(key->text(), QStringLiteral("0123abcdef456789aabbccddee"));
    SelectType("TKIP(WPA-PSK)(ASCII文字8～63桁)");
    // Neither the emoji nor the space is a key character, so both are left out rather than
    // replaced.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("my\U0001F600pass phrase"));
    Action("pasteKeyAction")->trigger();
    EXPECT_EQ(key->text(), QStringLiteral("mypassphrase")); // no "?" for the emoji
}

TEST_F(WepViewTest, RefusesABatchBeforeItStarts) {
    Deliver({Device(kKindDualBandAccessPoint, "10.0.0.21"), Device(kKindHandset, "10.0.0.31")});
    struct Case {
        std::vector<int> rows;
        const char* type;
        QString key;
        int message;
    } cases[] = {
        {{0, 1}, "WEP64bit(16進数10桁)", QStringLiteral("0123456789"), msg::kDeviceNotAllowed},
        {{0}, "WEP64bit(16進数10桁)", QStringLiteral("012345678"), msg::kKeyInvalid},
        {{}, "WEP64bit(16進数10桁)", QStringLiteral("0123456789"), msg::kSelectDevice},
    };
    // Messages are cleared before each press so only that press's box is compared; nothing posted
    // is checked once after all three cases.
    for (const auto& c : cases) {
        view.List().SelectRows(c.rows);
        SelectType(c.type);
        SetKey(c.key);
        messages.Clear();
        Press("setEncryptionTypeButton");
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(c.message)}) << c.message;
        EXPECT_FALSE(host.progress) << c.message;
    }
    EXPECT_TRUE(host.posted.empty());
}

TEST_F(WepViewTest, RunsTheBatchStationsFirstAndStopsOnAFailedAccessPoint) {
    // List order: AP2 .21, AP2 .22, AP2 .23, ST .12
    Deliver({Device(kKindStation, "10.0.0.12"), Device(kKindDualBandAccessPoint, "10.0.0.21"),
             Device(kKindDualBandAccessPoint, "10.0.0.22"),
             Device(kKindDualBandAccessPoint, "10.0.0.23")});
    // The list puts the access points above the station, so the station delivered first sits in
    // row 3 yet is still posted first.
    ASSERT_EQ(view.List().topLevelItem(3)->text(kColumnIp), QStringLiteral("10.0.0.12"));
    // Row 0 is the .21 access point; its old result must be cleared when its block goes out.
    view.List().SetResult("10.0.0.21", "NG"); // from an earlier batch
    view.List().SelectRows({0, 1, 2, 3});
    SelectType("WEP64bit(16進数10桁)");
    SetKey(QStringLiteral("0123456789"));
    Press("setEncryptionTypeButton");
    EXPECT_EQ(host.progress, Text(msg::kSettingEncryption));
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(Posted(0).ip, "10.0.0.12");
    EXPECT_EQ(Posted(0).kind, 2);
    EXPECT_EQ(Posted(0).password, "pw2");
    EXPECT_EQ(Posted(0).waitForRestart, 0);

    // A failed station is marked and the batch goes on.
    view.Deliver(EncryptionResult("10.0.0.12", false, msg::kSetAgain));
    EXPECT_EQ(ResultOf(3), QStringLiteral("NG"));
    ASSERT_EQ(host.posted.size(), 2u);
    EXPECT_EQ(Posted(1).ip, "10.0.0.21");
    EXPECT_EQ(Posted(1).commands.front(), "config wlan 0");
    EXPECT_TRUE(ResultOf(0).isEmpty()); // cleared before its block went out
    view.Deliver(EncryptionResult("10.0.0.21", true));
    EXPECT_EQ(ResultOf(0), QStringLiteral("OK"));

    // A failed access point stops the batch: the last block never goes out.
    ASSERT_EQ(host.posted.size(), 3u);
    // .22 is row 1; its failure ends the batch, so .23 is never posted and progress closes with
    // the failure's message.
    view.Deliver(EncryptionResult("10.0.0.22", false, msg::kCheckConnection));
    EXPECT_EQ(ResultOf(1), QStringLiteral("NG"));
    EXPECT_EQ(host.posted.size(), 3u);
    EXPECT_FALSE(host.progress);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(msg::kCheckConnection)});
}

// Only one access point follows the station here, so it is the last block and alone waits for its
// restart.
TEST_F(WepViewTest, OnlyTheLastBlockWaitsAndTheEndClosesTheProgress) {
    Deliver({Device(kKindAccessPoint, "10.0.0.11"), Device(kKindStation, "10.0.0.12")});
    view.List().SelectRows({0, 1});
    SelectType("無効");
    Press("setEncryptionTypeButton");
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(Posted(0).ip, "10.0.0.12");
    view.Deliver(EncryptionResult("10.0.0.12", true));
    ASSERT_EQ(host.posted.size(), 2u);
    EXPECT_EQ(Posted(1).waitForRestart, 1);
    // For an 802.11a access point, the 無効 type comes down to this single command.
    EXPECT_EQ(Posted(1).commands, std::vector<std::string>{"set wep disable"});
    view.Deliver(EncryptionResult("10.0.0.11", true));
    EXPECT_FALSE(host.progress);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(ResultOf(0), QStringLiteral("OK"));
    EXPECT_EQ(ResultOf(1), QStringLiteral("OK"));
}

// [PARALLEL] DEVICES 3: the station goes first and ends before any access
// point starts (it is reached over an access point's radio); then the three
// access points go out together and none waits for its restart; when all have
// ended one confirmation looks for them (not the station), their rows are
// marked by its result, and the one it did not see is "NG" and stops the
// batch with its message.
TEST_F(WepViewTest, AParallelBatchConfirmsEveryRestartOnceAtItsEnd) {
    // Three blocks may be out at once, which lets all three access points be posted together.
    host.batchWidth = 3;
    Deliver({Device(kKindStation, "10.0.0.12"), Device(kKindDualBandAccessPoint, "10.0.0.21"),
             Device(kKindDualBandAccessPoint, "10.0.0.22"),
             Device(kKindDualBandAccessPoint, "10.0.0.23")});
    view.List().SelectRows({0, 1, 2, 3});
    SelectType("無効");
    Press("setEncryptionTypeButton");
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(Posted(0).ip, "10.0.0.12");
    view.Deliver(EncryptionResult("10.0.0.12", true));
    // Nothing else goes out until the station ends; then the three access points are posted in one
    // step.
    ASSERT_EQ(host.posted.size(), 4u);
    EXPECT_EQ(Posted(1).ip, "10.0.0.21");
    EXPECT_EQ(Posted(2).ip, "10.0.0.22");
    EXPECT_EQ(Posted(3).ip, "10.0.0.23");
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Posted(i).waitForRestart, 0) << i;
    // Results come back out of order, and no confirmation is posted until the last of the three
    // has ended.
    view.Deliver(EncryptionResult("10.0.0.22", true));
    view.Deliver(EncryptionResult("10.0.0.21", true));
    EXPECT_EQ(host.posted.size(), 4u);
    view.Deliver(EncryptionResult("10.0.0.23", true));

    ASSERT_EQ(host.posted.size(), 5u);
    const MessageBlock& confirm = *host.posted[4];
    EXPECT_EQ(confirm.code, code::kStartRestartConfirm);
    std::vector<std::string> looked;
    for (const DeviceRecord& device : confirm.devices)
        looked.push_back(device.ip);
    // The confirmation looks for the access points in the order they ended (.22, .21, .23), not in
    // list order, and leaves out the station.
    EXPECT_EQ(looked, (std::vector<std::string>{"10.0.0.22", "10.0.0.21", "10.0.0.23"}));
    // Progress stays open while the confirmation runs, and the access point rows stay blank until
    // it answers.
    EXPECT_TRUE(host.progress);
    EXPECT_EQ(ResultOf(3), QStringLiteral("OK")); // the station
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ResultOf(row), QString()) << "marked once the confirmation has looked for it";

    // The failed confirmation lists .22 as the one not seen, so row 1 alone becomes "NG" and the
    // failure's message is shown.
    auto notSeen = Result(code::kStartRestartConfirm, false, msg::kCheckConnection);
    notSeen->devices = {Device(kKindDualBandAccessPoint, "10.0.0.22")};
    view.Deliver(std::move(notSeen));
    EXPECT_EQ(ResultOf(0), QStringLiteral("OK"));
    EXPECT_EQ(ResultOf(1), QStringLiteral("NG"));
    EXPECT_EQ(ResultOf(2), QStringLiteral("OK"));
    EXPECT_EQ(ResultOf(3), QStringLiteral("OK"));
    EXPECT_FALSE(host.progress);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(msg::kCheckConnection)});
}

} // namespace
} // namespace skyvane
