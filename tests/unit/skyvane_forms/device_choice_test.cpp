/*
 * Tests two selection choices on rows built by Row, which fills only the columns these functions
 * read. ChooseSettingsScreen acts on the first selected row: an ST row opens a web page at its IP,
 * and an IPCL row starts Cordivo with arguments "1" and its IP. ChooseIpChangeTarget refuses an
 * empty selection, or any selection holding an IPCL row wherever it stands. Otherwise it returns
 * message 0 and the first row's fields.
 */
#include "skyvane/forms/device_choice.h"
#include "skyvane/forms/page_messages.h"
#include "tests/support/command_words.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

DeviceRow Row(const char* kind, const char* ip, const char* mac) {
    DeviceRow row;
    row.text[kColumnKindName] = kind;
    row.text[kColumnIp] = ip;
    row.text[kColumnMac] = mac;
    row.text[kColumnSystemName] = "name";
    row.text[kColumnMask] = "255.255.255.0";
    row.text[kColumnGateway] = "10.0.0.1";
    row.text[kColumnDhcp] = "0";
    return row;
}

const DeviceRow kAp = Row("AP", "10.0.0.5", "0080451200a1");
const DeviceRow kSt = Row("ST", "10.0.0.6", "0080451200a2");
const DeviceRow kHandset = Row("IPCL", "10.0.0.7", "0080451200a3");

TEST(SettingsScreenChoice, ActsOnTheFirstSelectedRow) {
    using Action = SettingsScreenChoice::Action;
    EXPECT_EQ(ChooseSettingsScreen({}).action, Action::NoSelection);
    const auto web = ChooseSettingsScreen({&kSt, &kHandset});
    EXPECT_EQ(web.action, Action::OpenWebPage);
    EXPECT_EQ(web.url, "http://10.0.0.6");
    // The first row, the IPCL one, decides; the AP after it plays no part.
    const auto cordivo = ChooseSettingsScreen({&kHandset, &kAp});
    EXPECT_EQ(cordivo.action, Action::StartCordivo);
    EXPECT_EQ(kit::test::CommandWords(cordivo.arguments),
              (std::vector<std::string>{"1", "10.0.0.7"}));
}

TEST(IpChangeChoice, RefusesHandsetsAndNoSelection) {
    EXPECT_EQ(ChooseIpChangeTarget({}).message, msg::kSelectDevice);
    EXPECT_EQ(ChooseIpChangeTarget({&kAp, &kHandset}).message, msg::kHandsetNotAllowed);
    EXPECT_EQ(ChooseIpChangeTarget({&kHandset}).message, msg::kHandsetNotAllowed);
    const auto choice = ChooseIpChangeTarget({&kSt, &kAp});
    EXPECT_EQ(choice.message, 0);
    // The target takes the first row, the ST, in the field order MAC, system name, IP, mask,
    // gateway, DHCP.
    EXPECT_EQ(choice.target, (IpChangeTarget{"0080451200a2", "name", "10.0.0.6", "255.255.255.0",
                                             "10.0.0.1", "0"}));
}

} // namespace
} // namespace skyvane
