/*
 * Tests the reader for access point save files. It checks that a MAC address is taken only from a
 * well-formed file name, that the SSID and shared key settings are parsed from the text, and that
 * a file is read from disk. Parsing skips the first six lines, then looks only at lines inside
 * "config wlan 1" blocks, and ignores lines of 60 characters or more.
 */
#include "cordivo/data/ap_save_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kit {
namespace {

using kit::test::TempDir;

TEST(ApSaveFileMacAddress, AcceptsOnlyASaveFileName) {
    // A valid name is AP20, then exactly twelve hex digits of either case, then a ".txt" extension
    // in any case. The digits come back as written.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"AP20ABCDEF012345.TXT", "ABCDEF012345"},
        {"AP200080451200a1.txt", "0080451200a1"},
        {"AP20abcdef012345.TxT", "abcdef012345"},
        {"ap20ABCDEF012345.txt", std::nullopt}, // the prefix is upper case
        {"AP20ABCDEF01234.txt", std::nullopt},  // 11 digits
        {"AP20ABCDEF0123456.txt", std::nullopt},
        {"AP20ABCDEF01234G.txt", std::nullopt},
        {"AP20ABCDEF012345.csv", std::nullopt},
        {"AP20ABCDEF012345_txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, mac] : cases) {
        EXPECT_EQ(ApSaveFileMacAddress(name), mac) << name;
    }
}

// Six lines the import skips, whatever they hold.
const std::string kHead = "SSID: head\r\nconfig wlan 1\r\nSSID: head\r\n\r\n\r\nline 6\r\n";

struct ParseCase {
    const char* what;
    std::string body; // after kHead
    ApSaveFileSettings expected;
};

TEST(ParseApSaveFile, TakesSsidAndKeyFromTheWirelessBlock) {
    const std::string block = "config wlan 1\r\nget ssid\r\n";
    // Each expectation lists the SSID, a digit string and the key. Size 40 sets the digit to "1"
    // and size 104 to "2". "Encryption: Disabled" sets "0" but keeps the key. "SSID Suppress:
    // Disabled" clears only an SSID read before it.
    const std::vector<ParseCase> cases = {
        {"64-bit key and SSID",
         block + "SSID: office\r\nShared Key  1, size  40, 01234abcde\r\nconfig wlan 0\r\n",
         {"office", "1", "01234abcde"}},
        {"128-bit key",
         block + "Shared Key  1, size 104, 0123456789abcdef0123456789\r\n",
         {"", "2", "0123456789abcdef0123456789"}},
        {"encryption disabled keeps the key",
         block + "Shared Key  1, size  40, 01234abcde\r\nEncryption: Disabled\r\n",
         {"", "0", "01234abcde"}},
        {"encryption enabled changes nothing",
         block + "Shared Key  1, size  40, 01234abcde\r\nEncryption: Enabled\r\n",
         {"", "1", "01234abcde"}},
        {"suppress after the SSID empties it",
         block + "SSID: abc\r\nSSID Suppress: Disabled\r\n",
         {"", "0", ""}},
        {"suppress before the SSID leaves it",
         block + "SSID Suppress: Disabled\r\nSSID: abc\r\n",
         {"abc", "0", ""}},
        {"suppress enabled leaves it",
         block + "SSID: abc\r\nSSID Suppress: Enabled\r\n",
         {"abc", "0", ""}},
        {"lines outside the block are ignored",
         "SSID: before\r\n" + block + "SSID: in\r\nconfig wlan 0\r\nSSID: after\r\n" +
             "Shared Key  1, size  40, 01234abcde\n",
         {"in", "0", ""}},
        {"a second block counts too",
         block + "config wlan 0\nconfig wlan 1\nSSID: again",
         {"again", "0", ""}},
        {"lines of 60 characters or more are ignored",
         block + "SSID: " + std::string(53, 's') + "\r\nSSID: " + std::string(54, 'l') + "\r\n",
         {std::string(53, 's'), "0", ""}},
        {"offsets count from the start of the line",
         block + "  SSID: x\r\nxxShared Key  1, size  40, 01234abcde\r\n",
         {": x", "1", ", 01234abcde"}},
        {"short lines at the value offsets",
         block + "Encryption: \r\nSSID Suppress: \r\nSSID: \r\n",
         {"", "0", ""}},
    };
    // Values are cut at fixed columns from the start of the line: 6 for the SSID and 25 for the
    // key. So "  SSID: x" yields ": x", and a key line with two leading characters yields ",
    // 01234abcde". "config wlan 0" ends a block, and a later "config wlan 1" starts another.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseApSaveFile(kHead + c.body), c.expected) << c.what;
    }
    // The head alone, or empty text, gives default settings.
    EXPECT_EQ(ParseApSaveFile(kHead), ApSaveFileSettings{}) << "nothing after the head";
    EXPECT_EQ(ParseApSaveFile(""), ApSaveFileSettings{});
}

TEST(ReadApSaveFile, ReadsTheFileOrFails) {
    TempDir dir;
    const auto path = dir.Write("AP20ABCDEF012345.txt",
                                kHead + "config wlan 1\r\nSSID: office\r\nconfig wlan 0\r\n");
    EXPECT_EQ(ReadApSaveFile(path), (ApSaveFileSettings{"office", "0", ""}));
    // A missing file gives nullopt rather than empty settings.
    EXPECT_EQ(ReadApSaveFile(dir.path() / "missing.txt"), std::nullopt);
}

} // namespace
} // namespace kit
