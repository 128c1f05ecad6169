/*
 * Tests the handlers for sectioned data files. RewriteSection replaces key lines after a named
 * section line in a text. Read*Section loads a section's keys into value structs, and
 * Write*Section puts them back. *Entries lists the "key=value" lines in handset order. Readers and
 * writers follow one rule for the line that holds a key: its first line at or after the section
 * line, later sections included, with the key being the text up to and including the first "=". So
 * a writer changes only lines a reader took values from and never adds a key.
 */
#include "common/platform/atomic_file.h"
#include "common/text/cp932.h"
#include "cordivo/data/section_files.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kit {
namespace {

namespace fs = std::filesystem;
using kit::Sjis;
using kit::test::TempDir;

// Assumes the fixture exists and dereferences the result unchecked.
std::string Fixture(const std::string& name) {
    return *kit::ReadWholeFile(fs::path(KIT_FIXTURES_DIR) / "cordivo_data" / name);
}

struct RewriteCase {
    const char* what;
    std::string file;
    std::string section;
    std::vector<std::string> entries;
    // No value means RewriteSection refuses the text, which happens only when no section line is
    // found.
    std::optional<std::string> expected;
};

// The cases show that lines before the section line are copied untouched. After it, each entry
// replaces the first line with its exact key, even inside a later section, and a key no line holds
// is not added. Among entries with one key the first wins. Output lines end in CR LF. A section
// line need only contain "[Name]", with matching case.
TEST(RewriteSection, CopiesUpToTheSectionAndReplacesKnownKeysOnly) {
    const std::vector<RewriteCase> cases = {
        {"keys of the section are replaced, others kept, missing ones not added",
         "[Mail]\r\nversion=1\r\nUserName=a\r\nVendor=x\r\n",
         "Mail",
         {"version=1", "UserName=b", "Quote=1"},
         "[Mail]\r\nversion=1\r\nUserName=b\r\nVendor=x\r\n"},
        {"lines before the section line stay even with a known key",
         "; head\r\n[Header]\r\nversion=0.9\r\n[Mail]\r\nversion=1\r\n",
         "Mail",
         {"version=2"},
         "; head\r\n[Header]\r\nversion=0.9\r\n[Mail]\r\nversion=2\r\n"},
        {"a key only a later section holds is replaced there",
         "[Mail]\r\nversion=1\r\n[Later]\r\nReply=old\r\nOther=1\r\n",
         "Mail",
         {"Reply=new"},
         "[Mail]\r\nversion=1\r\n[Later]\r\nReply=new\r\nOther=1\r\n"},
        {"only the first line of a key holds its value, in a later section too",
         "[Mail]\r\nReply=a\r\nReply=b\r\n[Later]\r\nReply=old\r\n",
         "Mail",
         {"Reply=new"},
         "[Mail]\r\nReply=new\r\nReply=b\r\n[Later]\r\nReply=old\r\n"},
        {"the key is the text up to the first =, values may hold =",
         "[Mail]\r\nPOPPassword=a=b\r\nSignature=x\r\n",
         "Mail",
         {"POPPassword=c=d=e"},
         "[Mail]\r\nPOPPassword=c=d=e\r\nSignature=x\r\n"},
        {"keys match exactly: case and blanks count",
         "[Etc]\r\nTEN=1\r\nten =2\r\nten=3\r\n",
         "Etc",
         {"ten=9"},
         "[Etc]\r\nTEN=1\r\nten =2\r\nten=9\r\n"},
        {"LF endings become CR LF, a last line without one gets it",
         "[Etc]\nLockNo=1\nlast line",
         "Etc",
         {"LockNo=2"},
         "[Etc]\r\nLockNo=2\r\nlast line\r\n"},
        {"the section line only has to contain the name",
         "  [Etc] ; handset\r\nLockNo=1\r\n",
         "Etc",
         {"LockNo=2"},
         "  [Etc] ; handset\r\nLockNo=2\r\n"},
        {"the first of two entries with one key wins",
         "[Etc]\r\nLockNo=1\r\n",
         "Etc",
         {"LockNo=2", "LockNo=3"},
         "[Etc]\r\nLockNo=2\r\n"},
        {"CP932 bytes pass through unchanged",
         Sjis("[Mail]\r\nUserName=山田\r\nSignature=ｻｲﾝ\r\n"),
         "Mail",
         {Sjis("UserName=ﾔﾏﾀﾞ 太郎")},
         Sjis("[Mail]\r\nUserName=ﾔﾏﾀﾞ 太郎\r\nSignature=ｻｲﾝ\r\n")},
        {"no section line", "[Wireless]\r\nversion=1\r\n", "Mail", {"version=2"}, std::nullopt},
        {"section names match case",
         "[mail]\r\nversion=1\r\n",
         "Mail",
         {"version=2"},
         std::nullopt},
        {"empty file", "", "Mail", {"version=2"}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RewriteSection(c.file, c.section, c.entries), c.expected) << c.what;
    }
}

// Values keep every "=" and literal backslash pairs. A key the section lacks reads as an empty
// text, and so does a key found only later, once [Mail] has held it.
TEST(ReadSection, GivesTheFileValuesAndEmptyTextsForMissingKeys) {
    TempDir dir;
    const auto mail =
        *ReadMailSection(fs::path(KIT_FIXTURES_DIR) / "cordivo_data" / "dat_mail_sample.ini");
    EXPECT_EQ(mail.version, "1.02");
    EXPECT_EQ(mail.userName, Sjis("山田　太郎"));
    EXPECT_EQ(mail.popPassword, "p=ss=word");
    EXPECT_EQ(mail.signature, Sjis("ﾔﾏﾀﾞ ﾀﾛｳ\\n営業部"));
    EXPECT_EQ(mail.reply, "taro-reply@example.jp"); // the [Later] one does not count
    EXPECT_EQ(mail.quote, "");

    const auto etc =
        *ReadEtcSection(fs::path(KIT_FIXTURES_DIR) / "cordivo_data" / "dat_ipcl_lf.ini");
    EXPECT_EQ(etc.ten, "7");
    EXPECT_EQ(etc.mailSoundFile, Sjis("着信音.mid"));
    EXPECT_EQ(etc.speakerVol, "2");

    // A file without the section reads as all-empty values, while a missing file gives no value.
    EXPECT_EQ(
        ReadEtcSection(fs::path(KIT_FIXTURES_DIR) / "cordivo_data" / "dat_ipcl_no_section.ini"),
        EtcValues{});
    EXPECT_EQ(ReadMailSection(dir.path() / "missing.ini"), std::nullopt);
}

// The fixture spans 20 profiles (indices 0 to 19) and 14 scan channels (indices 0 to 13).
TEST(ReadSection, ReadsEveryKeyOfALargeWirelessFile) {
    const auto values = *ReadWirelessSection(fs::path(KIT_FIXTURES_DIR) / "cordivo_data" /
                                             "dat_wireless_large.ini");
    EXPECT_EQ(values.version, "2.10");
    EXPECT_EQ(values.dataRate, "3");
    EXPECT_EQ(values.wirelessPort, "5060");
    EXPECT_EQ(values.scanChannels[12], "13");
    EXPECT_EQ(values.scanChannels[13], "0");
    EXPECT_EQ(values.profiles[0].ssid, "OFFICE-FLOOR00-ABCDEFGHIJKLMNOPQ");
    const auto& last = values.profiles[19];
    EXPECT_EQ(last.passkey, "0123456789abcdef0123456789");
    EXPECT_EQ(last.ipAddress, (AddressOctets{"192", "168", "19", "10"}));
    EXPECT_EQ(last.secondaryDns, (AddressOctets{"8", "8", "8", "8"}));
}

struct AgreementCase {
    const char* what;
    std::string file;
    std::string version; // as read
    std::string lockNo;  // as read
    // Expected file after lockNo is set to "9" and written; it equals `file` when no LockNo line
    // was found.
    std::string written; // the file after LockNo is set to 9 and written
};

// The writers replace only the lines the readers took the values from, so a
// value the reader did not see is never written over.
TEST(ReadAndWriteSection, AgreeOnWhichLineHoldsAValue) {
    // A line without "=" is not an entry, and a line starting with "[" but lacking "]" ends
    // nothing. A later section is searched like the rest. Leading or trailing blanks make another
    // key, so such lines are neither read nor written, and lines before the section line are
    // ignored. Values keep their blanks and every "=".
    const std::vector<AgreementCase> cases = {
        {"a line without = is no entry and hides nothing",
         "[Etc]\r\nversion\r\nversion=1.02\r\nLockNo=1\r\n", "1.02", "1",
         "[Etc]\r\nversion\r\nversion=1.02\r\nLockNo=9\r\n"},
        {"a line starting with [ but without ] ends nothing",
         "[Etc]\r\nversion=1\r\n[note: handset\r\nLockNo=1234\r\n", "1", "1234",
         "[Etc]\r\nversion=1\r\n[note: handset\r\nLockNo=9\r\n"},
        {"a later section is read as far as it is written",
         "[Etc]\r\nversion=1\r\n[Other]\r\nLockNo=1234\r\n", "1", "1234",
         "[Etc]\r\nversion=1\r\n[Other]\r\nLockNo=9\r\n"},
        {"the first line of a key holds its value; a second stays",
         "[Etc]\r\nLockNo=1\r\nversion=1\r\nLockNo=2\r\n", "1", "1",
         "[Etc]\r\nLockNo=9\r\nversion=1\r\nLockNo=2\r\n"},
        {"blanks make another key: neither read nor written",
         "[Etc]\r\nversion=1\r\n LockNo=5\r\nLockNo =6\r\n", "1", "",
         "[Etc]\r\nversion=1\r\n LockNo=5\r\nLockNo =6\r\n"},
        {"lines before the section line are not the section's",
         "LockNo=7\r\nversion=0\r\n[Etc]\r\nversion=1\r\n", "1", "",
         "LockNo=7\r\nversion=0\r\n[Etc]\r\nversion=1\r\n"},
        {"a value keeps its blanks and every =", "[Etc]\r\nversion= 1 = 2 \r\nLockNo=\r\n",
         " 1 = 2 ", "", "[Etc]\r\nversion= 1 = 2 \r\nLockNo=9\r\n"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto path = dir.Write("dat_ipcl_0123456789AB.ini", c.file);
        auto values = ReadEtcSection(path);
        ASSERT_TRUE(values) << c.what;
        EXPECT_EQ(values->version, c.version) << c.what;
        EXPECT_EQ(values->lockNo, c.lockNo) << c.what;

        // Writing the values just read must leave the file byte for byte as it was.
        ASSERT_TRUE(WriteEtcSection(path, *values)) << c.what;
        EXPECT_EQ(*kit::ReadWholeFile(path), c.file) << c.what << ": written back unchanged";
        // Only the line the value came from may change; with no such line the file stays as it is.
        values->lockNo = "9";
        ASSERT_TRUE(WriteEtcSection(path, *values)) << c.what;
        EXPECT_EQ(*kit::ReadWholeFile(path), c.written) << c.what;
    }
}

TEST(WriteSection, RewritesOnlyTheLinesOfChangedValues) {
    TempDir dir;
    const std::string original = Fixture("dat_wireless_large.ini");
    const auto path = dir.Write("dat_wireless_0123456789AB.ini", original);

    auto values = *ReadWirelessSection(path);
    values.profiles[19].ssid = "NEW-SSID";
    // An address is four octet lines, so emptying it rewrites four lines as bare "key=" lines.
    values.profiles[7].defaultGw2 = {"", "", "", ""};
    values.scanChannels[0] = "0";
    ASSERT_TRUE(WriteWirelessSection(path, values));

    // Reading the written file must give back exactly the values written.
    EXPECT_EQ(ReadWirelessSection(path), values);
    std::string expected = original;
    // The expected file is the original with only these lines swapped; each must be found in the
    // fixture.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"wireless[19].ssid=OFFICE-FLOOR19-ABCDEFGHIJKLMNOPQ\r\n",
              "wireless[19].ssid=NEW-SSID\r\n"},
             {"wireless[7].DefaultGW2[0]=192\r\n", "wireless[7].DefaultGW2[0]=\r\n"},
             {"wireless[7].DefaultGW2[1]=168\r\n", "wireless[7].DefaultGW2[1]=\r\n"},
             {"wireless[7].DefaultGW2[2]=7\r\n", "wireless[7].DefaultGW2[2]=\r\n"},
             {"wireless[7].DefaultGW2[3]=2\r\n", "wireless[7].DefaultGW2[3]=\r\n"},
             {"wireless.ScanChannel[0]=1\r\n", "wireless.ScanChannel[0]=0\r\n"}}) {
        const auto at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(*kit::ReadWholeFile(path), expected);
}

// The fixture has no Quote line, so setting quote must not add one, and it still reads back empty.
TEST(WriteSection, MailKeepsAMissingQuoteMissing) {
    TempDir dir;
    const auto path = dir.Write("dat_mail_0123456789AB.ini", Fixture("dat_mail_sample.ini"));
    auto values = *ReadMailSection(path);
    values.quote = "1";
    values.reply = "new@example.jp";
    ASSERT_TRUE(WriteMailSection(path, values));

    const std::string text = *kit::ReadWholeFile(path);
    EXPECT_EQ(text.find("Quote="), std::string::npos);
    // The Reply line in [Mail] is replaced; the one in [Later] keeps its old value.
    EXPECT_NE(text.find("[Later]\r\nReply=old-reply@example.jp\r\nOther=unchanged\r\n"),
              std::string::npos)
        << "the reply address was read from [Mail]; the later one is not the section's";
    // Lines before the section line and unknown keys such as Vendor stay in place.
    EXPECT_NE(text.find("[Header]\r\nversion=0.9\r\n"), std::string::npos);
    EXPECT_NE(text.find("Vendor=keep me\r\n"), std::string::npos);
    EXPECT_EQ(ReadMailSection(path)->quote, "");
}

// Three writes must fail: a file with no section (which still reads as empty values), a read-only
// file, and a missing file. None may change a file or create one.
TEST(WriteSection, AFailureLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string noSection = Fixture("dat_ipcl_no_section.ini");
    const auto withoutSection = dir.Write("dat_ipcl_A.ini", noSection);
    const auto readOnly = dir.Write("dat_ipcl_B.ini", "[Etc]\r\nLockNo=1\r\n");
    fs::permissions(readOnly, fs::perms::owner_read);

    EtcValues values;
    values.lockNo = "9999";
    EXPECT_FALSE(WriteEtcSection(withoutSection, values));
    EXPECT_FALSE(WriteEtcSection(readOnly, values));
    EXPECT_FALSE(WriteEtcSection(dir.path() / "dat_ipcl_missing.ini", values));

    EXPECT_EQ(*kit::ReadWholeFile(withoutSection), noSection);
    EXPECT_EQ(*kit::ReadWholeFile(readOnly), "[Etc]\r\nLockNo=1\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "dat_ipcl_missing.ini"));
    // Exactly the two files written above may remain; any work file a failed write used must be
    // gone.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 2u) << "no work file may stay behind";
}

TEST(SectionEntries, ListTheKeysInTheHandsetOrder) {
    // With default values each entry is "key=" with nothing after the "=".
    const auto wireless = WirelessEntries(WirelessValues{});
    // 1 version + 20 profiles × 28 keys + 1 DatRate + 14 ScanChannel + 1 WirelessPort gives 577
    // entries.
    ASSERT_EQ(wireless.size(), 1u + 20 * 28 + 1 + 14 + 1);
    EXPECT_EQ(wireless[0], "version=");
    EXPECT_EQ(wireless[1], "wireless[0].ssid=");
    EXPECT_EQ(wireless[5], "wireless[0].IPAddress[0]=");
    EXPECT_EQ(wireless[28], "wireless[0].SecondaryDNS[3]=");
    // Profile 12 starts at 1 + 12 × 28 = 337.
    EXPECT_EQ(wireless[1 + 12 * 28], "wireless[12].ssid=");
    // DatRate sits at 1 + 560 = 561, ScanChannel[0] to [13] fill 562 to 575, and WirelessPort is
    // last at 576.
    EXPECT_EQ(wireless[561], "wireless.DatRate=");
    EXPECT_EQ(wireless[575], "wireless.ScanChannel[13]=");
    EXPECT_EQ(wireless[576], "wireless.WirelessPort=");

    // Mail has 17 keys and Etc has 21, each in a fixed order.
    const auto mail = MailEntries(MailValues{});
    ASSERT_EQ(mail.size(), 17u);
    EXPECT_EQ(mail[6], "POPbeforeSMTP=");
    EXPECT_EQ(mail[16], "CheckInterval_fg=");

    const auto etc = EtcEntries(EtcValues{});
    ASSERT_EQ(etc.size(), 21u);
    EXPECT_EQ(etc[1], "MannerRingVol=");
    EXPECT_EQ(etc[20], "ten=");
}

} // namespace
} // namespace kit
