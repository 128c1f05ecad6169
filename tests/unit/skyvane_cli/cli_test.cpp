/*
 * Checks the command-line parser and the device-list printers. ParseOptions takes the words that
 * test::Words splits from a line and returns either options or an error text. The parse cases are
 * judged only by whether options came back, and a mismatch prints the parser's error. The printing
 * tests build DeviceRecord values with a local helper and compare whole output strings from
 * SortAsDeviceList, JsonArray and PlainLines.
 */
#include "common/text/cp932.h"
#include "session_driver.h"
#include "skyvane/cli/cli_options.h"
#include "skyvane/cli/device_list_output.h"

#include <gtest/gtest.h>

namespace skyvane::cli {
namespace {

using test::Words;

// The refused lines cover these inputs: an unknown command, --with-passwords outside search, a
// stray word, a MAC of eight digits, an octet of 256, a three-part gateway, and a missing or empty
// value. They also cover --dhcp together with --ip, --wait where the command does not take it
// (search, save), an unknown --kind, a missing --password, and a user name the parser refuses.
// MACs are taken in upper and lower case alike.
TEST(CliOptions, AcceptsAndRejects) {
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"search", true},
        {"search --json", true},
        {"--settings /tmp/x.ini search --json", true},
        {"search --verbose", true},
        {"search --json --with-passwords", true},
        {"search --with-passwords", true},
        {"diagram --with-passwords", false},
        {"--verbose ipchange --mac 0080451200A1 --dhcp", true},
        {"ipchange --mac 0080451200A1 --dhcp", true},
        {"ipchange --mac 0080451200a1 --ip 10.0.0.5 --mask 255.255.255.0", true},
        {"ipchange --mac 0080451200a1 --ip 10.0.0.5 --mask 255.255.255.0 --gateway 10.0.0.1", true},
        {"firmware --mac 0080451200a1 --ip 10.0.0.5 --file ap.bin --wait", true},
        {"", false},
        {"scan", false},
        {"search --wait", false},
        {"search extra", false},
        {"ipchange --mac 0080451200a1", false},
        {"ipchange --mac 0080451200a1 --dhcp --ip 10.0.0.5", false},
        {"ipchange --mac 00804512 --dhcp", false},
        {"ipchange --mac 0080451200a1 --ip 10.0.0.256 --mask 255.255.255.0", false},
        {"ipchange --mac 0080451200a1 --ip 10.0.0.5 --mask 255.255.255.0 --gateway 10.0.0", false},
        {"firmware --mac 0080451200a1 --ip 10.0.0.5", false},
        {"firmware --mac 0080451200a1 --file ap.bin", false},
        {"firmware --mac 0080451200a1 --ip 10.0.0.5 --file", false},
        {"save --ip 10.0.0.5 --kind AP --user admin --password pw --file AP1.txt", true},
        {"restore --ip 10.0.0.5 --kind AP2 --user admin --password pw --file a.txt --wait", true},
        {"save --ip 10.0.0.5 --kind AP --user admin --password pw --file a.txt --wait", false},
        {"save --ip 10.0.0.5 --kind XX --user admin --password pw --file a.txt", false},
        {"save --ip 10.0.0.5 --kind ST --user admin --file a.txt", false},
        {"save --ip 10.0.0.5 --kind ST --user \xF0\x9F\x98\x80 --password pw --file a.txt", false},
    };
    // Only the presence of options is compared, so a refused row passes whatever the reason for
    // the refusal; the printed error shows which reason it was.
    for (const auto& c : cases) {
        const auto parsed = ParseOptions(Words(c.line));
        EXPECT_EQ(parsed.options.has_value(), c.ok) << c.line << ": " << parsed.error;
    }
    // Given --mask but no --gateway, the parser fills in the gateway itself, and --verbose stays
    // off unless given.
    const auto fixed =
        ParseOptions(Words("ipchange --mac 0080451200a1 --ip 10.0.0.5 --mask 255.0.0.0"));
    EXPECT_EQ(fixed.options->gateway, "0.0.0.0"); // an empty gateway is sent as 0.0.0.0
    EXPECT_FALSE(fixed.options->verbose);
    // --verbose and --with-passwords are plain flags; they are taken in either order around
    // --json.
    EXPECT_TRUE(ParseOptions(Words("search --json --verbose")).options->verbose);
    EXPECT_FALSE(ParseOptions(Words("search --json")).options->withPasswords);
    EXPECT_TRUE(ParseOptions(Words("search --with-passwords --json")).options->withPasswords);
    // A UTF-8 file name is converted: the two kanji take six bytes on the command line and four
    // bytes in the expected value, while ".txt" is unchanged.
    const auto japanese = ParseOptions(
        Words("save --ip 10.0.0.5 --kind ST --user admin --password pw --file 倉庫.txt"));
    EXPECT_EQ(japanese.options->file, "\x91\x71\x8C\xC9.txt"); // sent as CP932
}

// Only kind, IP and MAC are set; every other field keeps DeviceRecord's defaults, which the texts
// below expect as empty strings.
DeviceRecord Device(int kind, std::string ip, std::string mac) {
    DeviceRecord d;
    d.kind = kind;
    d.ip = std::move(ip);
    d.mac = std::move(mac);
    return d;
}

// Expected order: the kKindOther record, then access points, dual-band access points, handsets and
// stations. Among the access points, the one without an IP comes first, and host 9 comes before
// host 10, which a string compare would reverse.
TEST(DeviceListOutput, GroupedByKindNameThenIpNumerically) {
    std::vector<DeviceRecord> devices{
        Device(kKindStation, "10.0.0.3", "s1"),
        Device(kKindAccessPoint, "10.0.0.10", "a10"),
        Device(kKindHandset, "10.0.0.1", "h1"),
        Device(kKindAccessPoint, "10.0.0.9", "a9"),
        Device(kKindDualBandAccessPoint, "10.0.0.2", "q2"),
        Device(kKindOther, "", "x"),
        Device(kKindAccessPoint, "", "a0"),
    };
    SortAsDeviceList(devices);
    std::vector<std::string> order;
    for (const auto& d : devices)
        order.push_back(d.mac);
    EXPECT_EQ(order, (std::vector<std::string>{"x", "a0", "a9", "a10", "q2", "h1", "s1"}));
}

// The system name is stored through kit::Sjis, yet both printers are expected to give back the
// original UTF-8. JSON escapes its quotes, the plain line leaves them bare, and band flags 0x0500
// come out as "a g" in both.
TEST(DeviceListOutput, JsonAndPlainTexts) {
    DeviceRecord d = Device(kKindAccessPoint, "10.0.0.1", "0080451200a1");
    d.systemName = kit::Sjis("会議室\"AP\"");
    d.signal = kSignalOutOfRange;
    d.bandFlags = 0x0500;
    d.user = "admin";
    d.password = "secret";
    EXPECT_EQ(JsonArray({}, Passwords::Left), "[]\n");
    // The JSON object is split so that the password field can be spliced in before "user"; with
    // Passwords::Left the field is absent rather than empty.
    const std::string head =
        "[\n  {\"kind\": 1, \"kindName\": \"AP\", \"bands\": \"a g\", \"mac\": \"0080451200a1\", "
        "\"dhcp\": \"\", \"ip\": \"10.0.0.1\", \"mask\": \"\", \"gateway\": \"\", "
        "\"systemName\": \"会議室\\\"AP\\\"\", \"ssidA\": \"\", \"ssidBG\": \"\", "
        "\"mainUnit\": \"\", ";
    const std::string tail = "\"user\": \"admin\", \"signal\": 3, \"version\": \"\"}\n]\n";
    // The plain line ends in a tab after the user, so the password column is always there: empty
    // with Left, filled with Shown.
    const std::string line =
        "a g\t10.0.0.1\t0080451200a1\t会議室\"AP\"\t\t\t圏外\tAP\t\t\t\t\t\tadmin\t";
    // The console password only when asked for (--with-passwords).
    EXPECT_EQ(JsonArray({d}, Passwords::Left), head + tail);
    EXPECT_EQ(JsonArray({d}, Passwords::Shown), head + "\"password\": \"secret\", " + tail);
    EXPECT_EQ(PlainLines({d}, Passwords::Left), line + "\n");
    EXPECT_EQ(PlainLines({d}, Passwords::Shown), line + "secret\n");
}

} // namespace
} // namespace skyvane::cli
