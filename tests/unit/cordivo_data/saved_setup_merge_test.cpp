#include "cordivo/data/saved_setup_merge.h"
#include "cordivo/data/section_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
namespace {

using kit::test::TempDir;

std::string KeyOf(const std::string& entry) {
    return entry.substr(0, entry.find('=') + 1);
}

// A section file in which every key holds `tag` followed by its own key, so
// that each merged value shows which handset it came from.
std::string TaggedSection(std::string_view section, const std::vector<std::string>& entries,
                          const std::string& tag) {
    std::string text = "[" + std::string(section) + "]\r\n";
    for (const auto& entry : entries) {
        text += KeyOf(entry) + tag + KeyOf(entry) + "\r\n";
    }
    return text;
}

// Checks each merged entry against its source: the connected handset's own
// value for the keys in `ownKeys` (or starting with `ownPrefix`), the saved one
// for every other key.
void ExpectSources(const std::vector<std::string>& merged, const std::set<std::string>& ownKeys,
                   const std::string& ownPrefix = "\x01") {
    for (const auto& entry : merged) {
        const std::string key = KeyOf(entry);
        const bool own = ownKeys.count(key) != 0 || key.starts_with(ownPrefix);
        EXPECT_EQ(entry, key + (own ? "own:" : "saved:") + key);
    }
}

TEST(SavedSetupMerge, KeepsTheHandsetsOwnProfilesAndMailAccount) {
    TempDir dir;
    const auto mailKeys = MailEntries(MailValues{});
    const auto savedMail =
        *ReadMailSection(dir.Write("saved_mail.ini", TaggedSection("Mail", mailKeys, "saved:")));
    const auto ownMail =
        *ReadMailSection(dir.Write("own_mail.ini", TaggedSection("Mail", mailKeys, "own:")));
    ExpectSources(MailEntries(MergeSavedMail(savedMail, ownMail)),
                  {"UserName=", "MailAddr=", "Reply=", "POPAccount=", "POPPassword=",
                   "SignatureIns=", "Signature=", "Quote="});

    const auto wirelessKeys = WirelessEntries(WirelessValues{});
    const auto savedWireless = *ReadWirelessSection(
        dir.Write("saved_wireless.ini", TaggedSection("Wireless", wirelessKeys, "saved:")));
    const auto ownWireless = *ReadWirelessSection(
        dir.Write("own_wireless.ini", TaggedSection("Wireless", wirelessKeys, "own:")));
    ExpectSources(WirelessEntries(MergeSavedWireless(savedWireless, ownWireless)), {}, "wireless[");
}

} // namespace
} // namespace kit
