/*
 * Checks the IP-change page alone on a fake host. Fill loads a device as MAC, system name,
 * address, mask, gateway and DHCP flag. The change button validates the octet fields: it either
 * shows the check-change message or opens progress and posts an IpChangeRequest. Deliver of the
 * reply closes progress and shows any failure. The tests also cover which button Enter presses
 * before and after a change, the three-character octet limit, and the octet fields' refusal of
 * clipboard and undo keys.
 */
#include "common/ui/message_box.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/ipset_view.h"
#include "tests/gui/skyvane_pages/fake_host.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

using test::FakeHost;
using test::Result;

class IpsetViewTest : public ::testing::Test {
protected:
    // Loads a static address with an empty gateway, so all octet edits start enabled and the four
    // gateway octets start empty.
    IpsetViewTest() : view(host) {
        view.show();
        view.Fill({"0080451200a1", "AP-1", "10.0.0.9", "255.255.255.0", "", "0"});
    }
    // findChild returns null for a name the page does not have.
    QLineEdit* Edit(const char* id) { return view.findChild<QLineEdit*>(QString::fromLatin1(id)); }
    void Press(const char* id) {
        view.findChild<QAbstractButton*>(QString::fromLatin1(id))->click();
    }

    FakeHost host;
    CIpsetView view;
    kit::ui::MessageScript messages;
};

TEST_F(IpsetViewTest, FillShowsTheDeviceAndDhcpDisablesTheOctets) {
    EXPECT_EQ(Edit("systemNameEdit")->text(), QStringLiteral("AP-1"));
    EXPECT_EQ(Edit("ipAddress4Edit")->text(), QStringLiteral("9"));
    EXPECT_EQ(Edit("gateway4Edit")->text(), QString());
    EXPECT_TRUE(Edit("ipAddress1Edit")->isEnabled());
    // Ticking DHCP disables every octet of address, mask and gateway.
    Press("dhcpCheck");
    for (const char* id : {"ipAddress1Edit", "subnetMask4Edit", "gateway1Edit", "gateway4Edit"})
        EXPECT_FALSE(Edit(id)->isEnabled()) << id;
}

// An address the device answered with is shown as it is, and the check
// decides; typing stops at three characters.
TEST_F(IpsetViewTest, OctetsFromTheDeviceAreShownWholeAndTypingStopsAtThree) {
    // The fourth octet here is "1000", longer than typing allows, yet it is shown whole.
    view.Fill({"0080451200a1", "AP-1", "10.0.0.1000", "255.255.255.0", "", "0"});
    EXPECT_EQ(Edit("ipAddress4Edit")->text(), QStringLiteral("1000"));
    Press("changeButton");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{SkyvaneStrings().Text(msg::kCheckChange)});
    // The check must reject the whole value rather than cut it to three characters and send it.
    EXPECT_TRUE(host.posted.empty()) << "not sent as 100";

    QLineEdit* octet = Edit("gateway4Edit");
    octet->setFocus();
    // Of "2545" the fourth key is refused, which leaves "254".
    QTest::keyClicks(octet, QStringLiteral("2545"));
    EXPECT_EQ(octet->text(), QStringLiteral("254"));
}

// Enter presses the focused button; elsewhere it presses the default button,
// "変更" until a change has been sent, then "戻る".
TEST_F(IpsetViewTest, EnterPressesTheFocusedButtonElseTheDefault) {
    struct Case {
        const char* name;
        const char* focus;
        Qt::Key key;
        bool changes;
        bool goesBack;
    };
    const Case cases[] = {
        {"OnBack", "backButton", Qt::Key_Return, false, true},
        {"KeypadOnBack", "backButton", Qt::Key_Enter, false, true},
        {"OnChange", "changeButton", Qt::Key_Return, true, false},
        {"InAnOctet", "ipAddress4Edit", Qt::Key_Return, true, false},
        {"OnTheDhcpBox", "dhcpCheck", Qt::Key_Enter, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each case, because the fixture's page may already have sent a change,
        // which moves the default button.
        CIpsetView page(host); // a page that has not sent a change yet
        page.show();
        page.Fill({"0080451200a1", "AP-1", "10.0.0.9", "255.255.255.0", "", "0"});
        host.posted.clear();
        host.activated.clear();
        auto* focus = page.findChild<QWidget*>(QString::fromLatin1(c.focus));
        focus->setFocus();
        // Key_Enter is the keypad key, so it carries KeypadModifier, as a real keypad press does.
        QTest::keyClick(focus, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(host.posted.size(), c.changes ? 1U : 0U);
        EXPECT_EQ(host.activated, c.goesBack ? std::vector<int>{0} : std::vector<int>{});
        // A posted change opened progress in the fake host; resetting it keeps the next case from
        // starting with a dialog open.
        host.progress.reset();
    }

    // After a change "戻る" is the default: Enter in an octet goes back.
    host.activated.clear();
    Press("changeButton");
    // A successful reply marks the change as sent, which makes the back button the default.
    view.Deliver(Result(code::kStartIpChange, true));
    Edit("ipAddress4Edit")->setFocus();
    QTest::keyClick(Edit("ipAddress4Edit"), Qt::Key_Return);
    EXPECT_EQ(host.activated, std::vector<int>{0});
}

TEST_F(IpsetViewTest, ChangeValidatesThenPostsTheRequest) {
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        bool dhcp;
        std::optional<IpChangeRequest> sent;
    };
    // Rejected: 256 is out of range, "1a" is not a number, and a gateway with only its first octet
    // is incomplete. A gateway with all four octets empty is sent as 0.0.0.0. With DHCP on, the
    // address fields are ignored and sent empty; the request's dhcp field is "1" in that case and
    // "2" for a static address.
    const Case cases[] = {
        {"Octet256", "ipAddress4Edit", "256", false, {}},
        {"LetterInMask", "subnetMask3Edit", "1a", false, {}},
        {"PartGateway", "gateway1Edit", "10", false, {}},
        {"EmptyGateway", "gateway4Edit", "", false,
         IpChangeRequest{"0080451200a1", "2", "10.0.0.9", "255.255.255.0", "0.0.0.0"}},
        {"DhcpIgnoresFields", "ipAddress4Edit", "x", true,
         IpChangeRequest{"0080451200a1", "1", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filling again for each case undoes the previous case's edit, so only c.field differs
        // from the device.
        view.Fill({"0080451200a1", "AP-1", "10.0.0.9", "255.255.255.0", "", c.dhcp ? "1" : "0"});
        Edit(c.field)->setText(QString::fromLatin1(c.text));
        messages.Clear();
        host.posted.clear();
        host.progress.reset();
        Press("changeButton");
        if (!c.sent) {
            EXPECT_EQ(messages.Texts(),
                      std::vector<std::string>{SkyvaneStrings().Text(msg::kCheckChange)});
            EXPECT_TRUE(host.posted.empty());
            EXPECT_FALSE(host.progress);
            continue;
        }
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(host.progress, SkyvaneStrings().Text(msg::kChangingIp));
        ASSERT_EQ(host.posted.size(), 1U);
        EXPECT_EQ(host.posted[0]->code, code::kStartIpChange);
        const auto& sent = std::get<IpChangeRequest>(host.posted[0]->request);
        EXPECT_EQ(sent.mac, c.sent->mac);
        EXPECT_EQ(sent.dhcp, c.sent->dhcp);
        EXPECT_EQ(sent.ip, c.sent->ip);
        EXPECT_EQ(sent.mask, c.sent->mask);
        EXPECT_EQ(sent.gateway, c.sent->gateway);
    }
}

TEST_F(IpsetViewTest, ClipboardAndUndoKeysDoNothingInTheOctetFields) {
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    for (const char* id : {"ipAddress4Edit", "subnetMask4Edit", "gateway1Edit"}) {
        QLineEdit* octet = Edit(id);
        octet->setFocus();
        octet->setText(QStringLiteral("1"));
        octet->end(false);
        // Typing makes "12", so an undo would have something to take back to "1".
        QTest::keyClick(octet, Qt::Key_2); // "12", which undo would take back
        for (auto key : {Qt::Key_Z, Qt::Key_V, Qt::Key_X, Qt::Key_C}) {
            // With the whole text selected, cut and paste would change it if they worked.
            octet->selectAll();
            QTest::keyClick(octet, key, Qt::ControlModifier);
            EXPECT_EQ(octet->text(), QStringLiteral("12")) << id << " key " << key;
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("99"));
        }
    }
}

TEST_F(IpsetViewTest, ResultClosesProgressAndShowsAFailure) {
    Press("changeButton");
    // A failed reply closes progress and shows its message.
    view.Deliver(Result(code::kStartIpChange, false, msg::kChangeNotConfirmed));
    EXPECT_FALSE(host.progress);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{SkyvaneStrings().Text(msg::kChangeNotConfirmed)});
    messages.Clear();
    Press("changeButton");
    view.Deliver(Result(code::kStartIpChange, true));
    EXPECT_FALSE(host.progress);
    EXPECT_TRUE(messages.shown().empty()) << "a success shows nothing";
    // The back button activates page 0.
    Press("backButton");
    EXPECT_EQ(host.activated, std::vector<int>{0});
}

} // namespace
} // namespace skyvane
