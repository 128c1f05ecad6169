// A read that fails part way through a data file must fail the reader and
// leave the file as it was; it must never pass for a shorter file.

#include "common/platform/atomic_file.h"
#include "common/platform/file_source.h"
#include "cordivo/data/ap_save_file.h"
#include "cordivo/data/phone_book.h"
#include "cordivo/data/phone_book_csv.h"
#include "cordivo/data/section_files.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace kit {
namespace {

namespace fs = std::filesystem;
using kit::test::TempDir;

const fs::path kFixtures = fs::path(KIT_FIXTURES_DIR) / "cordivo_data";

// A file's bytes handed out as a disk does, at most 8192 at a time; read
// number `failingRead` (counted from 1) fails.
class FaultySource : public kit::ByteSource {
public:
    // Any file longer than one piece needs two reads, which the second-read test asserts for each
    // case.
    static constexpr std::size_t kPiece = 8192;

    FaultySource(std::string bytes, int failingRead)
        : bytes_(std::move(bytes)), failingRead_(failingRead) {}

    std::optional<std::size_t> Read(std::span<char> buffer) override {
        // The count rises before anything is served, so `failingRead` 1 fails the very first call.
        // Zero, a negative number, or a number past the last read never fails.
        if (++reads_ == failingRead_) {
            return std::nullopt;
        }
        // At the end of the bytes the count is 0, which is how a reader sees end of file. The
        // offset never passes the size, so the subtraction cannot wrap.
        const std::size_t count = std::min({buffer.size(), kPiece, bytes_.size() - offset_});
        std::memcpy(buffer.data(), bytes_.data() + offset_, count);
        offset_ += count;
        return count;
    }

private:
    std::string bytes_;
    int failingRead_;
    int reads_ = 0;
    std::size_t offset_ = 0;
};

// While it lives, every file the kit reads fails at read `failingRead`.
class FailingReads {
public:
    // Each file opened while this object lives gets a fresh FaultySource, so read counts start
    // from 1 per file, and a writer's own read of the old file fails too. The opener reads the
    // file with ifstream rather than through the kit's sources; a file it cannot open gives
    // nullptr.
    explicit FailingReads(int failingRead)
        : opener_([failingRead](const fs::path& path) -> std::unique_ptr<kit::ByteSource> {
              std::ifstream in(path, std::ios::binary);
              if (!in) {
                  return nullptr;
              }
              std::string bytes{std::istreambuf_iterator<char>(in), {}};
              return std::make_unique<FaultySource>(std::move(bytes), failingRead);
          }) {}

private:
    kit::ScopedFileSourceOpener opener_;
};

TEST(ReadWholeFile, FailsUnlessEveryReadUpToTheEndSucceeds) {
    TempDir dir;
    // 20000 bytes come in reads of 8192, 8192 and 3616, then a fourth that returns 0. Failing any
    // of reads 1 to 4 must fail; read 5 never happens. The 'y' at byte 8192 starts the second
    // piece, so a lost or repeated piece changes the result.
    std::string bytes(20000, 'x'); // three pieces, then the read that finds the end
    bytes[8192] = 'y';
    const auto path = dir.Write("file.bin", bytes);
    for (const int failingRead : {1, 2, 3, 4}) {
        const FailingReads failing(failingRead);
        EXPECT_FALSE(kit::ReadWholeFile(path)) << "read " << failingRead << " fails";
    }
    // A failure set after the end of file never fires, so the whole file must come back.
    const FailingReads afterTheEnd(5);
    EXPECT_TRUE(kit::ReadWholeFile(path) == bytes);
}

// A 500-entry phone book file, larger than one piece.
std::string FullPhoneBookFile() {
    // Every entry has a name, reading, mail and telephone, so FormatPhoneBook yields far more than
    // 8192 bytes.
    PhoneBook book;
    book.ResetEntries();
    book.version = "5.1";
    for (int i = 0; i < kPhoneBookSize; ++i) {
        book.entries[i] = {MemoryNumberText(i), "Name" + std::to_string(i), "NAME",
                           "mail" + std::to_string(i) + "@example.jp", "0312345678"};
    }
    return FormatPhoneBook(book);
}

// An access point save file with its wireless block after the first piece.
std::string LargeApSaveFile() {
    std::string text = "head\r\nhead\r\nhead\r\nhead\r\nhead\r\nhead\r\n";
    // Filler lines grow the text to at least 3 × 8192 = 24576 bytes, so the wireless block can
    // only be reached past the failing second read.
    while (text.size() < 3 * FaultySource::kPiece) {
        text += "config system name AP-1\r\n";
    }
    return text + "config wlan 1\r\nSSID: office\r\nShared Key  1, size  40, 01234abcde\r\n";
}

std::string LargeCsvFile() {
    // A header and 500 numbered lines: within the line limit and larger than one piece.
    std::string text = "\"header\"\r\n";
    for (int i = 0; i < kPhoneBookSize; ++i) {
        text += "\"" + std::to_string(i) + "\",\"Name\",\"NAME\",\"a@example.jp\",\"1\"\r\n";
    }
    return text;
}

class NoMessages : public ImportMessages {
public:
    // Always answers Yes and collects any error shown.
    bool AskYesNo(const std::string&) override { return true; }
    void ShowError(const std::string& message) override { shown += message; }
    std::string shown;
};

struct ReaderCase {
    const char* what;
    std::string file;
    std::function<bool(const fs::path&)> reads; // true: the reader reported success
};

std::vector<ReaderCase> ReaderCases() {
    // Text and values are read once, before any failure is set, so the update case writes back
    // exactly what the file holds.
    const std::string wireless = *kit::ReadWholeFile(kFixtures / "dat_wireless_large.ini");
    const WirelessValues values = *ReadWirelessSection(kFixtures / "dat_wireless_large.ini");
    return {
        {"wireless section update", wireless,
         [values](const fs::path& path) { return WriteWirelessSection(path, values); }},
        {"wireless section reader", wireless,
         [](const fs::path& path) { return ReadWirelessSection(path).has_value(); }},
        {"phone book reader", FullPhoneBookFile(),
         [](const fs::path& path) {
             PhoneBook book;
             const bool read = ReadPhoneBook(path, book);
             // A failed read must still leave the book reset, with every entry free.
             if (!read) {
                 EXPECT_EQ(book.FreeEntryCount(), kPhoneBookSize)
                     << "a failed read leaves it reset";
             }
             return read;
         }},
        {"access point save file reader", LargeApSaveFile(),
         [](const fs::path& path) { return ReadApSaveFile(path).has_value(); }},
        {"phone book CSV import", LargeCsvFile(),
         [](const fs::path& path) {
             PhoneBook book;
             book.ResetEntries();
             NoMessages messages;
             // Only Imported counts as success; any other outcome must leave the reset book free
             // and show nothing itself.
             if (ImportPhoneBook(path, book, messages) == ImportOutcome::Imported) {
                 return true;
             }
             EXPECT_EQ(book.FreeEntryCount(), kPhoneBookSize) << "the book stays as it was";
             EXPECT_EQ(messages.shown, "") << "the dialog reports a file it cannot read";
             return false;
         }},
    };
}

TEST(DataFileReaders, FailWhenTheSecondReadFailsAndLeaveTheFileAsItWas) {
    TempDir dir;
    for (const auto& c : ReaderCases()) {
        ASSERT_GT(c.file.size(), FaultySource::kPiece) << c.what;
        const auto path = dir.Write("data.ini", c.file);
        {
            const FailingReads failing(2);
            EXPECT_FALSE(c.reads(path)) << c.what;
        }
        // A writer whose read failed must not have replaced the file with a shorter one.
        EXPECT_TRUE(kit::ReadWholeFile(path) == c.file) << c.what << ": the file is unchanged";
        // The same reader succeeds once reads work, so the failure above came from the failing
        // read.
        EXPECT_TRUE(c.reads(path)) << c.what << " without a failure";
    }
}

TEST(DataFileReaders, FailOnAFolder) {
    TempDir dir;
    // A folder bearing a data file name must fail every reader and writer, and ReadWholeFile as
    // well.
    const auto folder = dir.path() / "dat_wireless_0123456789AB.ini";
    fs::create_directory(folder);
    for (const auto& c : ReaderCases()) {
        EXPECT_FALSE(c.reads(folder)) << c.what;
    }
    EXPECT_FALSE(kit::ReadWholeFile(folder));
}

} // namespace
} // namespace kit
