// The wireless settings dialog's form model: what the controls show for the
// stored values, the checks of "登録" and "更新" in their order, and the import
// of an access point's settings save file.

#include "common/text/cp932.h"
#include "cordivo/forms/wireless_form.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

// A complete static profile: DHCP "0" with fixed addresses, security mode "1" with a 10-digit key,
// and the second gateway and secondary DNS left empty.
WirelessProfileValues SampleProfile() {
    WirelessProfileValues p;
    p.ssid = "office";
    p.securityMode = "1";
    p.passkey = "0123456789";
    p.dhcp = "0";
    p.ipAddress = {"192", "168", "1", "20"};
    p.subnetMask = {"255", "255", "255", "0"};
    p.defaultGw = {"192", "168", "1", "1"};
    p.primaryDns = {"192", "168", "1", "2"};
    return p;
}

// The controls showing profile `index` of `form`, unchanged.
WirelessProfileInput AsShown(const WirelessForm& form, int index) {
    // Builds input from the view exactly as shown, so storing it is what pressing the button
    // without editing does.
    const WirelessProfileView view = form.Profile(index);
    WirelessProfileInput input{view.ssid, view.encryptionIndex, view.key, view.dhcpIndex, {}};
    // Six address texts, in this order: IP address, subnet mask, gateway, second gateway, primary
    // DNS, secondary DNS.
    for (std::size_t i = 0; i < 6; ++i) {
        input.addresses[i] = view.addresses[i];
    }
    return input;
}

// The list always has 20 rows, "NN:" with a two-digit position counted from 1, followed by the
// SSID or the unregistered label.
TEST(WirelessFormTest, ShowsTheStoredProfiles) {
    WirelessValues values;
    values.profiles[0] = SampleProfile();
    // Security mode and key are still shown for a profile without an SSID, as the checks of
    // profile 4 below show.
    values.profiles[4].securityMode = "2"; // no SSID: not registered, whatever else is set
    values.profiles[4].passkey = "0123456789abcdef0123456789";
    values.profiles[6].securityMode = "x";
    values.profiles[6].passkey = "kept but not shown";
    WirelessForm form;
    form.Load(values);

    const auto list = form.ProfileList();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0], "01:office");
    EXPECT_EQ(list[4], Sjis("05:未登録"));
    EXPECT_EQ(list[19], Sjis("20:未登録"));

    // Each four-octet value is shown as one dotted text; a value with no octets set shows as "".
    EXPECT_EQ(form.Profile(0), (WirelessProfileView{"office",
                                                    1,
                                                    "0123456789",
                                                    0,
                                                    {"192.168.1.20", "255.255.255.0", "192.168.1.1",
                                                     "", "192.168.1.2", ""}}));
    EXPECT_EQ(form.Profile(4).encryptionIndex, 2);
    EXPECT_EQ(form.Profile(4).dhcpIndex, 1) << "an empty DHCP value shows DHCP ON";
    // An unknown security mode such as "x" shows the first entry, and the key is blanked even
    // though it stays stored.
    EXPECT_EQ(form.Profile(6).encryptionIndex, 0);
    EXPECT_EQ(form.Profile(6).key, "") << "無効 shows an empty key";
}

// Storing each profile exactly as shown must succeed, including profile 2, which was never filled.
TEST(WirelessFormTest, AProfileStoredUnchangedKeepsItsValues) {
    WirelessValues values;
    values.profiles[0] = SampleProfile();
    // With DHCP "1", the address fields cannot be edited, but their text is still stored and must
    // round-trip.
    values.profiles[0].dhcp = "1"; // read-only address fields keep and store their text
    values.profiles[1].ssid = "lab";
    WirelessForm form;
    form.Load(values);
    for (int index : {0, 1, 2}) {
        EXPECT_EQ(form.StoreProfile(index, AsShown(form, index)), std::nullopt) << index;
    }
    EXPECT_EQ(form.values().profiles[0], values.profiles[0]);
    EXPECT_EQ(form.values().profiles[1].ssid, "lab");
    // A profile loaded with only an SSID stores mode "0" and DHCP "1" for its empty values.
    EXPECT_EQ(form.values().profiles[1].securityMode, "0");
    EXPECT_EQ(form.values().profiles[1].dhcp, "1");
}

// What the user did not change goes back as it was loaded, unchecked; a key
// is checked again when its type changes.
TEST(WirelessFormTest, UntouchedTextsGoBackAsLoadedUnchecked) {
    // Loaded values that would fail the checks still go back unchanged, provided the controls show
    // them unchanged.
    WirelessValues values;
    values.profiles[0] = SampleProfile();
    values.profiles[0].ssid = "my office";              // a blank
    values.profiles[0].passkey = "XYZ";                 // not 10 hexadecimal digits
    // The empty second octet shows as "1..3.4" and must come back as the same four octets.
    values.profiles[0].ipAddress = {"1", "", "3", "4"}; // shown as 1..3.4
    // Typed in, "0808" fails (see the port cases below); loaded, it is accepted as it stands.
    values.wirelessPort = "0808";                       // a leading zero
    WirelessForm form;
    form.Load(values);
    EXPECT_EQ(form.StoreProfile(0, AsShown(form, 0)), std::nullopt);
    WirelessGeneralInput general;
    general.port = "0808";
    EXPECT_EQ(form.StoreGeneral(general), std::nullopt);
    EXPECT_EQ(form.values().profiles[0], values.profiles[0]);
    EXPECT_EQ(form.values().wirelessPort, "0808");

    WirelessProfileInput newType = AsShown(form, 0);
    // Changing only the encryption type makes the unchanged key "XYZ" be checked, and it fails.
    newType.encryptionIndex = 2;
    EXPECT_EQ(form.StoreProfile(0, newType), Invalid(kWirelessKey));
    WirelessProfileInput changed = AsShown(form, 0);
    // Editing the SSID makes it be checked, and the space it already held now fails.
    changed.ssid = "my office 2";
    EXPECT_EQ(form.StoreProfile(0, changed), Invalid(kWirelessSsid));
}

// Each case starts from profile 2 loaded with SampleProfile, edits the shown input, stores it,
// compares the failure, and then checks what was stored if a check is given.
TEST(WirelessFormTest, StoringAProfileChecksEachControlInOrder) {
    struct Case {
        const char* what;
        void (*edit)(WirelessProfileInput&);
        std::optional<FormFailure> failure;
        void (*check)(const WirelessProfileValues&); // what was stored
    };
    // Keys are hexadecimal: 10 digits for type 1 and 26 for type 2, stored in lower case, and
    // emptied for type 0; an SSID of more than 32 characters fails as too long, and one with a
    // blank or a character CP932 lacks is invalid.
    const Case cases[] = {
        {"64-bit key of 10 digits", [](WirelessProfileInput&) {}, std::nullopt,
         [](const WirelessProfileValues& p) { EXPECT_EQ(p.passkey, "0123456789"); }},
        {"upper-case key stored in lower case",
         [](WirelessProfileInput& in) { in.key = "ABCDEF0123"; }, std::nullopt,
         [](const WirelessProfileValues& p) { EXPECT_EQ(p.passkey, "abcdef0123"); }},
        {"64-bit key of 9 digits", [](WirelessProfileInput& in) { in.key = "012345678"; },
         Invalid(kWirelessKey), nullptr},
        {"64-bit key of 11 digits", [](WirelessProfileInput& in) { in.key = "01234567890"; },
         Invalid(kWirelessKey), nullptr},
        {"64-bit key with a g", [](WirelessProfileInput& in) { in.key = "012345678g"; },
         Invalid(kWirelessKey), nullptr},
        {"128-bit key of 26 digits",
         [](WirelessProfileInput& in) {
             in.encryptionIndex = 2;
             in.key = "0123456789ABCDEF0123456789";
         },
         std::nullopt,
         [](const WirelessProfileValues& p) {
             EXPECT_EQ(p.securityMode, "2");
             EXPECT_EQ(p.passkey, "0123456789abcdef0123456789");
         }},
        {"128-bit type with a 64-bit key", [](WirelessProfileInput& in) { in.encryptionIndex = 2; },
         Invalid(kWirelessKey), nullptr},
        {"no encryption, no key",
         [](WirelessProfileInput& in) {
             in.encryptionIndex = 0;
             in.key = "";
         },
         std::nullopt,
         [](const WirelessProfileValues& p) {
             EXPECT_EQ(p.securityMode, "0");
             EXPECT_EQ(p.passkey, "");
         }},
        {"SSID of 33 characters", [](WirelessProfileInput& in) { in.ssid = std::string(33, 'a'); },
         TooLong(kWirelessSsid), nullptr},
        {"SSID of 32 characters", [](WirelessProfileInput& in) { in.ssid = std::string(32, 'a'); },
         std::nullopt, nullptr},
        {"SSID with a space", [](WirelessProfileInput& in) { in.ssid = "my office"; },
         Invalid(kWirelessSsid), nullptr},
        {"SSID with a character CP932 lacks",
         [](WirelessProfileInput& in) { in.ssid = std::string("caf") + kNoCp932Form; },
         Invalid(kWirelessSsid), nullptr},
        {"empty SSID", [](WirelessProfileInput& in) { in.ssid = ""; }, std::nullopt,
         [](const WirelessProfileValues& p) { EXPECT_EQ(p.ssid, ""); }},
        {"mask 255.255.255.0", [](WirelessProfileInput&) {}, std::nullopt,
         [](const WirelessProfileValues& p) {
             EXPECT_EQ(p.subnetMask, (AddressOctets{"255", "255", "255", "0"}));
         }},
        {"mask 255.255.255.255",
         [](WirelessProfileInput& in) { in.addresses[1] = "255.255.255.255"; },
         Invalid(kWirelessSubnetMask), nullptr},
        {"mask 0.0.0.0", [](WirelessProfileInput& in) { in.addresses[1] = "0.0.0.0"; },
         Invalid(kWirelessSubnetMask), nullptr},
        {"mask with four dots", [](WirelessProfileInput& in) { in.addresses[1] = "10.0.0.0.0"; },
         Invalid(kWirelessSubnetMask), nullptr},
        {"gateway 0.0.0.0 is no mask",
         [](WirelessProfileInput& in) { in.addresses[2] = "0.0.0.0"; }, std::nullopt, nullptr},
        {"address of 16 characters",
         [](WirelessProfileInput& in) { in.addresses[0] = "192.168.100.1000"; },
         TooLong(kWirelessIpAddress), nullptr},
        {"address 256.1.1.1", [](WirelessProfileInput& in) { in.addresses[3] = "256.1.1.1"; },
         Invalid(kWirelessDefaultGw2), nullptr},
        {"secondary DNS with a trailing dot",
         [](WirelessProfileInput& in) { in.addresses[5] = "1.2.3.4."; },
         Invalid(kWirelessSecondaryDns), nullptr},
        {"emptied address empties its octets",
         [](WirelessProfileInput& in) { in.addresses[0] = ""; }, std::nullopt,
         [](const WirelessProfileValues& p) {
             EXPECT_EQ(p.ipAddress, (AddressOctets{"", "", "", ""}));
         }},
        {"first failure wins",
         [](WirelessProfileInput& in) {
             // With both the key and the mask wrong, only the key is reported, because it is
             // checked earlier.
             in.key = "bad";
             in.addresses[1] = "0.0.0.0";
         },
         Invalid(kWirelessKey), nullptr},
    };
    // Each case gets a new form, so no earlier store affects it.
    for (const auto& c : cases) {
        WirelessValues values;
        values.profiles[2] = SampleProfile();
        WirelessForm form;
        form.Load(values);
        WirelessProfileInput input = AsShown(form, 2);
        c.edit(input);
        EXPECT_EQ(form.StoreProfile(2, input), c.failure) << c.what;
        if (c.check != nullptr) {
            c.check(form.values().profiles[2]);
        }
    }
}

// Steps are stored one after another: the SSID and the type are kept even though the key check
// fails, while the key and the addresses, which come later, stay as they were.
TEST(WirelessFormTest, StepsBeforeAFailureStayStored) {
    WirelessValues values;
    values.profiles[0] = SampleProfile();
    WirelessForm form;
    form.Load(values);
    WirelessProfileInput input = AsShown(form, 0);
    input.ssid = "new";
    input.encryptionIndex = 2; // with the 10-digit key
    input.addresses[0] = "10.0.0.1";
    EXPECT_EQ(form.StoreProfile(0, input), Invalid(kWirelessKey));
    const auto& stored = form.values().profiles[0];
    EXPECT_EQ(stored.ssid, "new");
    EXPECT_EQ(stored.securityMode, "2");
    EXPECT_EQ(stored.passkey, "0123456789");
    EXPECT_EQ(stored.ipAddress, SampleProfile().ipAddress);
}

// Ticked channels are packed to the front in ascending order and the rest set to "0"; the 14th
// entry, which has no checkbox, keeps its loaded "14"; rate index 3 stores "4".
TEST(WirelessFormTest, UpdateStoresPortRateAndThirteenChannels) {
    WirelessValues values;
    values.scanChannels = {"1", "2", "3",  "4",  "5",  "6",  "7",
                           "8", "9", "10", "11", "12", "13", "14"};
    values.wirelessPort = "60061";
    WirelessForm form;
    form.Load(values);
    WirelessGeneralInput input;
    input.port = "60062";
    input.dataRateIndex = 3;
    input.channels[1] = true;  // 2ch
    input.channels[10] = true; // 11ch
    EXPECT_EQ(form.StoreGeneral(input), std::nullopt);
    EXPECT_EQ(form.values().scanChannels,
              (std::array<std::string, 14>{"2", "11", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                           "0", "0", "14"}));
    EXPECT_EQ(form.values().dataRate, "4");
    EXPECT_EQ(form.values().wirelessPort, "60062");

    struct PortCase {
        const char* port;
        std::optional<FormFailure> failure;
    };
    // The port must be a decimal 1 to 65535 without a leading zero; six or more characters fail as
    // too long before the value is checked.
    const PortCase ports[] = {
        {"1", std::nullopt},
        {"65535", std::nullopt},
        {"65536", Invalid(kWirelessPort)},
        {"0", Invalid(kWirelessPort)},
        {"", Invalid(kWirelessPort)},
        {"0808", Invalid(kWirelessPort)},
        {"12a", Invalid(kWirelessPort)},
        {"123456", TooLong(kWirelessPort)},
    };
    for (const auto& c : ports) {
        // The same general input is stored again with only the port changed.
        input.port = c.port;
        EXPECT_EQ(form.StoreGeneral(input), c.failure) << c.port;
    }
}

TEST(WirelessFormTest, ShowsChannelsRateAndIdentifier) {
    WirelessValues values;
    // Only the first 13 entries count, and a box is ticked only for the exact text "1" to "13"; so
    // "05" does not tick box 5, and "14" and the 14th entry's "7" tick nothing.
    values.scanChannels = {"1", "13", "10", "05", "14", "0", "x", "", "", "", "", "", "", "7"};
    values.dataRate = "5";
    values.wirelessPort = "60062";
    WirelessForm form;
    form.Load(values);
    // The identifier passed in is shown in upper case: 00a0de01abcd becomes 00A0DE01ABCD.
    const WirelessGeneralView view = form.General("00a0de01abcd");
    std::array<bool, 13> ticked{};
    ticked[0] = ticked[9] = ticked[12] = true; // 1, 10 and 13; "05", "14" and the 14th entry not
    EXPECT_EQ(view, (WirelessGeneralView{ticked, 4, "60062", "00A0DE01ABCD"}));

    // Rates "1" to "4" show indexes 0 to 3, "5" shows 4 (above), and an empty or unknown rate such
    // as "9" falls back to 0.
    for (const auto& [rate, index] : std::vector<std::pair<std::string, int>>{
             {"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}, {"", 0}, {"9", 0}}) {
        values.dataRate = rate;
        form.Load(values);
        EXPECT_EQ(form.General("").dataRateIndex, index) << rate;
    }
}

TEST(WirelessFormTest, DeleteAndConvert) {
    WirelessValues values;
    values.profiles[3] = SampleProfile();
    WirelessForm form;
    form.Load(values);

    // Convert copies the imported SSID, type and key into the profile without any check, leaving
    // DHCP and the addresses as they were.
    const WirelessProfileView converted = form.Convert(3, {"ap-ssid", "2", "KEY FROM AP"});
    EXPECT_EQ(converted.ssid, "ap-ssid");
    EXPECT_EQ(converted.encryptionIndex, 2);
    EXPECT_EQ(converted.key, "KEY FROM AP");
    const auto& profile = form.values().profiles[3];
    EXPECT_EQ(profile.passkey, "KEY FROM AP") << "taken unchecked";
    EXPECT_EQ(profile.dhcp, "0") << "DHCP and addresses untouched";
    EXPECT_EQ(profile.ipAddress, SampleProfile().ipAddress);
    EXPECT_EQ(form.ProfileList()[3], "04:ap-ssid");
    // The imported key fails once it is stored through the checks.
    EXPECT_EQ(form.StoreProfile(3, AsShown(form, 3)), Invalid(kWirelessKey))
        << "checked when next stored";

    // Clearing returns the profile to default values: the view is empty, encryption index 0, DHCP
    // shown ON (index 1).
    form.ClearProfile(3);
    EXPECT_EQ(form.values().profiles[3], WirelessProfileValues{});
    EXPECT_EQ(form.Profile(3), (WirelessProfileView{"", 0, "", 1, {}}));
    EXPECT_EQ(form.ProfileList()[3], Sjis("04:未登録"));
}

TEST(WirelessFormTest, ImportTakesOnlyASaveFileItCanRead) {
    test::TempDir dir;
    // Six lines, then "config wlan 1"; each file continues with its SSID lines in a different
    // order.
    const std::string lines = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nconfig wlan 1\r\n";
    const auto ssidThenSuppress =
        dir.Write("a.txt", lines + "SSID: abc\r\nSSID Suppress: Disabled\r\n");
    const auto suppressThenSsid =
        dir.Write("b.txt", lines + "SSID Suppress: Disabled\r\nSSID: abc\r\n");
    const std::string notASaveFile = Sjis("ＡＰの設定保存ファイルではありません");
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::variant<WirelessImport, std::string> expected;
    };
    // The name must begin with upper-case "AP20" followed by 12 characters, taken as the
    // identifier in their own case; the extension may be upper case. A "SSID Suppress" line after
    // the SSID line leaves the SSID empty, while one before it lets "abc" be read.
    const Case cases[] = {
        {"ap20abcdef012345.txt", ssidThenSuppress, notASaveFile},
        {"AP20ABCDEF01234.txt", ssidThenSuppress, notASaveFile},
        {"AP20ABCDEF012345.TXT", ssidThenSuppress,
         WirelessImport{"AP20ABCDEF012345.TXT", "ABCDEF012345", {"", "0", ""}}},
        {"AP20abcdef012345.txt", suppressThenSsid,
         WirelessImport{"AP20abcdef012345.txt", "abcdef012345", {"abc", "0", ""}}},
        {"AP20ABCDEF012345.txt", dir.path() / "missing.txt",
         Sjis("ファイルのアクセスに失敗しました")},
    };
    for (const auto& c : cases) {
        // The name is judged on its own and the contents are read from the path, so a valid name
        // with a missing file gives the access-failure text.
        EXPECT_EQ(ImportApSaveFile(c.name, c.path), c.expected) << c.name;
    }
}

} // namespace
} // namespace kit
