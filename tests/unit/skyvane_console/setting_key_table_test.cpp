/*
 * Covers the path from a saved settings listing back to console commands, along with the saved
 * file's own layout. FilterForFile picks a DeviceFilter from the file name and the device kind.
 * Under that filter, ConvertSettingLine turns one listing line into a command, a skip or a
 * refusal, and BuildRestoreScript reads the password and converts every later line. SaveTranscript
 * and SaveFileHeader write the text that BuildRestoreScript reads back, and ReadCommandSection
 * picks the commands for one kind from a command list.
 */
#include "common/text/cp932.h"
#include "skyvane/console/save_file_format.h"
#include "skyvane/console/setting_key_table.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

using Kind = LineConversion::Kind;
constexpr auto AP = DeviceFilter::AccessPoint;
constexpr auto ST = DeviceFilter::Station;
// ApOnSt and StOnAp alias the cross filters, which FilterForFile chooses when the file name's
// prefix and the kind do not match.
constexpr auto ApOnSt = DeviceFilter::ApFileOnStation;
constexpr auto StOnAp = DeviceFilter::StFileOnAp;

// An AP prefix gives AccessPoint with kind 1 or 8 and ApFileOnStation with kind 2. An ST prefix
// gives Station with kind 2 and StFileOnAp with kind 1 or 8, in any letter case. Any other prefix,
// or a one-letter or empty name, gives no filter.
TEST(SettingKeyTable, FilterFromFileNameAndKind) {
    struct Case {
        const char* name;
        int kind;
        std::optional<DeviceFilter> filter;
    } cases[] = {
        {"AP0080451200a1.txt", 1, AP}, {"ap0080451200a1.txt", 8, AP}, // lower case accepted
        {"AP20008045.txt", 2, ApOnSt}, {"ST0080.txt", 2, ST},           {"st0080.txt", 1, StOnAp},
        {"St0080.txt", 8, StOnAp},     {"XX0080.txt", 1, std::nullopt}, {"A", 1, std::nullopt},
        {"", 2, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterForFile(c.name, c.kind), c.filter) << c.name << " kind " << c.kind;
}

// Each row is one listing line, the filter it is converted under and the expected command. Rows
// that repeat a line under another filter show the rules that drop that key for that filter.
TEST(SettingKeyTable, OneCasePerRuleAndFilter) {
    struct Case {
        std::string line;
        DeviceFilter filter;
        const char* command; // nullptr: the line is skipped
    } cases[] = {
        // A: the rest, even when empty; the longer key is not taken for the shorter.
        {"Login Username: admin", AP, "set login admin"},
        {"Data Rate: ", ST, "set rate "},
        {"Data Rate Debug: 3", AP, "set rate_debug 3"},
        // B: on/off by "Disabled" anywhere in the line.
        {"DHCP Mode: Disabled", ApOnSt, "set dhcp disable"},
        {"DHCP Mode: Enabled", AP, "set dhcp enable"},
        {"SSID Suppress: Disabled", AP, "set ssidsuppress disable"},
        {"SSID Suppress: Disabled", ApOnSt, nullptr},    // filter 1 row, and no "SSID: " in it
        {"Access Check: Enabled", AP, "set acl enable"}, // before the "acl " row
        // key: index, size and key with the blanks of the line.
        {"Shared Key  1, size 104, 0123456789abcdef0123456789", AP,
         "set key  1 104 0123456789abcdef0123456789"},
        {"Shared Key  2, size  40, 01234abcde", ST, "set key  2  40 01234abcde"},
        {"Shared Key  1 without a size", AP, nullptr},
        // auth.
        {"Authentication Type: Open System", AP, "set authentication open-system"},
        {"Authentication Type: WPA-PSK", AP, "set authentication WPA-PSK"},
        {"Authentication Type: WPA", ApOnSt, "set authentication WPA"},
        {"Authentication Type: Shared Key", AP, "set authentication sha"}, // before "Shared Key "
        {"Encryption: Disabled", StOnAp, "set wep disable"},
        // MHz.
        {"Radio Frequency: 5180MHz", AP, "set frequency 5180"},
        {"Radio Frequency: 5180", AP, nullptr},
        {"Radio Frequency: 5180MHz", ApOnSt, nullptr},
        // spec.
        {"spec 1: 10 - 20 - 30", AP, "set spec 10 20 30"},
        {"spec 1: 10 - 20", AP, nullptr},
        {"spec 1: 10 - 20 - 30", ST, nullptr},
        // excl.
        {"EXCLUSIVE Str: ", ST, "del exclusiveStr"},
        {"EXCLUSIVE Str: abc", AP, "set exclusiveStr abc"},
        // edcf.
        {"EDCF Port 2: MIN=3 MAX=7", AP, "set edcf_port 2 3 7"},
        {"EDCF Port 2: MIN=3", AP, nullptr},
        {"EDCF Mode: Disabled", AP, "set edcf disable"},
        // acl: the blank after the colon stays.
        {"acl 1: 0080451234ab - IPCL-01", AP, "set acl allow  0080451234ab IPCL-01"},
        {"acl 1: 0080451234ab", AP, nullptr},
        {"acl 1: 0080451234ab - IPCL-01", StOnAp, nullptr},
        // C: an empty rest is skipped, so no RADIUS dialogue starts.
        {"RADIUS Secret: ", AP, nullptr},
        {"RADIUS Secret: s3cret", AP, "set radiussecret s3cret"},
        {"Passphrase  phrase-1", AP, "set passphrase phrase-1"},
        {"Current wlan: 1", AP, "config wlan 1"},
        {"Channel: 6", ApOnSt, nullptr},
        // avup and main.
        {"AVUP System: HTTP", AP, "set avupsystem http"},
        {"AVUP System: FTP", AP, "set avupsystem ftp"},
        {"AVUP System: None", AP, "set avupsystem none"},
        {"AVUP FTP Password: pw", AP, "set avupftppassword pw"},
        {"MAIN System: R4400", AP, "set mainsystem r4400"},
        {"MAIN System: MVT", AP, "set mainsystem mvt"},
        {"MAIN System: other", AP, "set mainsystem olun"},
        // The station-only row.
        {"Electric Field Show: Enabled", ST, "set electric_show enable"},
        {"Electric Field Show: Enabled", StOnAp, nullptr},
        {"Electric Field Show: Enabled", AP, nullptr},
        // The reserved row stops the rows after it; an earlier row still wins.
        {kit::Sjis("予備 TransmitPower: 5"), AP, nullptr},
        {kit::Sjis("予備 TransmitPower: 5"), ApOnSt, nullptr},
        {kit::Sjis("予備 SSID: x"), AP, "set ssid x"},
        // Lines that are no listing.
        {"get ssid", AP, nullptr},
        {"", AP, nullptr},
    };
    for (const auto& c : cases) {
        const LineConversion out = ConvertSettingLine(c.line, c.filter);
        if (c.command == nullptr) {
            // The command a skipped line wrongly produced is printed, so a failure shows what the
            // line became.
            EXPECT_EQ(out.kind, Kind::Skip) << c.line << " gave " << out.command;
        } else {
            EXPECT_EQ(out.kind, Kind::Command) << c.line;
            EXPECT_EQ(out.command, c.command) << c.line;
        }
    }
}

TEST(SettingKeyTable, CommandsLongerThanALineAreRefused) {
    // "set ssid " is 9 bytes; 1021 bytes is the longest command a line holds.
    EXPECT_EQ(ConvertSettingLine("SSID: " + std::string(1012, 'x'), AP).kind, Kind::Command);
    EXPECT_EQ(ConvertSettingLine("SSID: " + std::string(1013, 'x'), AP).kind, Kind::TooLong);
    // A value too long for a line is refused whatever rule converts it, here the excl rule.
    EXPECT_EQ(ConvertSettingLine("EXCLUSIVE Str: " + std::string(5000, 'y'), AP).kind,
              Kind::TooLong);
    // A CR inside a value would end the console line early and run the rest
    // as a command of its own.
    EXPECT_EQ(ConvertSettingLine("SSID: a\rdel acl all", AP).kind, Kind::TooLong);
    // A CR is refused as TooLong too, the same kind as an overlong command.
    EXPECT_EQ(ConvertSettingLine("RADIUS Secret: s\rreboot", AP).kind, Kind::TooLong);
}

TEST(RestoreScript, PasswordThenEveryConvertedLine) {
    const std::string file = "get password\r\nPassword: newpw\r\n\r\nget wep\r\n"
                             "Encryption: Disabled\r\n\r\nget key\r\n"
                             "Shared Key  1, size  40, 01234abcde\r\n"
                             "RADIUS Secret: \r\nSSID: office\r\n-> \r\n";
    // The get lines, the empty RADIUS secret and the final arrow produce nothing, and the key line
    // adds "set key 1 default" after its own command.
    const RestoreScript script = BuildRestoreScript(file, AP);
    ASSERT_EQ(script.status, RestoreScript::Status::Ok);
    EXPECT_EQ(script.password, "newpw");
    EXPECT_EQ(script.commands,
              (std::vector<std::string>{"set wep disable", "set key  1  40 01234abcde",
                                        "set key 1 default", "set ssid office"}));

    // Without a Password line the result is NoPassword. A too-long or CR-bearing line anywhere,
    // even the password line itself, turns the whole script into TooLong.
    EXPECT_EQ(BuildRestoreScript("SSID: x\r\n", AP).status, RestoreScript::Status::NoPassword);
    EXPECT_EQ(BuildRestoreScript("Password: pw\nSSID: " + std::string(2000, 'x') + "\n", AP).status,
              RestoreScript::Status::TooLong);
    EXPECT_EQ(BuildRestoreScript("Password: pw\rreboot\nSSID: x\n", AP).status,
              RestoreScript::Status::TooLong);
    // Lines before the password line are not restored; LF-only files read too.
    const RestoreScript lf = BuildRestoreScript("SSID: before\nPassword: \nSSID: after", ST);
    EXPECT_EQ(lf.password, "");
    EXPECT_EQ(lf.commands, std::vector<std::string>{"set ssid after"});
}

// The closing arrow is cut and a CRLF is put in its place. Only the last "Aged STA(Deauth): " line
// is kept, and aged text inside a line is cut from there to the line's end.
TEST(SaveFileFormat, TranscriptKeepsCompleteLines) {
    struct Case {
        const char* name;
        std::string answer, kept;
    } cases[] = {
        {"prompt dropped", "get ssid\r\nSSID: a\r\n-> ", "get ssid\r\nSSID: a\r\n\r\n"},
        {"bare prompt", "-> ", "\r\n"},
        {"two aged lines keep the second",
         "show sta\r\nAged STA(Deauth): 1\r\nSTA 1\r\nAged STA(Deauth): 2\r\n-> ",
         "show sta\r\nSTA 1\r\nAged STA(Deauth): 2\r\n\r\n"},
        {"aged text after other text", "x Aged STA(Deauth): 5\r\n-> ", "x \r\n\r\n"},
        {"aged in the prompt line", "a\r\nAged STA(Deauth): -> ", "a\r\n\r\n"},
        {"bare LF is no line end", "a\nb\r\n-> ", "a\nb\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveTranscript(c.answer), c.kept) << c.name;
    // The header is the same text that BuildRestoreScript reads above, so a saved file restores
    // with its password and starts with "set wep disable".
    EXPECT_EQ(SaveFileHeader("pw"),
              "get password\r\nPassword: pw\r\n\r\nget wep\r\nEncryption: Disabled\r\n\r\n");
}

// The section for kinds 1 and 2 lies between the two APST_V100 lines, and the section for kind 8
// runs from AP_V200 to the end. The comment and the line before the first marker are not taken.
TEST(SaveFileFormat, CommandSectionOfEachKind) {
    const std::string dlf = "; comment\r\nshow before\r\nAPST_V100\r\nget ssid\r\nget key\r\n"
                            "APST_V100\r\nAP_V200\r\nconfig wlan 1\r\nget ssid\r\nconfig wlan 0";
    using List = std::vector<std::string>;
    EXPECT_EQ(ReadCommandSection(dlf, 1), (List{"get ssid", "get key"}));
    EXPECT_EQ(ReadCommandSection(dlf, 2), (List{"get ssid", "get key"}));
    EXPECT_EQ(ReadCommandSection(dlf, 8), (List{"config wlan 1", "get ssid", "config wlan 0"}));
    // An empty section gives an empty list, while a missing marker for the kind gives nullopt, and
    // so does a 1022-byte line.
    EXPECT_EQ(ReadCommandSection("APST_V100\nAPST_V100\n", 1), List{});
    EXPECT_EQ(ReadCommandSection("AP_V200\nget ssid\n", 1), std::nullopt);
    EXPECT_EQ(ReadCommandSection("APST_V100\n" + std::string(1022, 'x'), 2), std::nullopt);
}

} // namespace
} // namespace skyvane
