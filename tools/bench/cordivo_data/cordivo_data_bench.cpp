// Times the two data-file operations a user waits for: importing a phone book
// CSV of 500 lines and rewriting a wireless data file of about 40 KB (read the
// section, change a value, update the file in place). Prints the fastest and
// the median of several rounds; the goal is under 10 ms each.

#include "common/text/cp932.h"
#include "cordivo/data/phone_book_csv.h"
#include "cordivo/data/section_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AlwaysYes : public kit::ImportMessages {
public:
    bool AskYesNo(const std::string&) override { return true; }
    void ShowError(const std::string&) override {}
};

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// 500 lines, half numbered and half additions, with Japanese names and
// half-width katakana readings.
std::string PhoneBookCsv() {
    std::string csv =
        kit::Sjis("\"メモリ番号\",\"名前\",\"フリガナ\",\"メールアドレス\",\"電話番号\"\r\n");
    for (int i = 0; i < kit::kMaxImportLines; ++i) {
        const std::string number = i % 2 == 0 ? std::to_string(i) : "";
        csv += kit::Sjis("\"" + number + "\",\"山田商事株式会社 営業" + std::to_string(i) +
                         "\",\"ﾔﾏﾀﾞｼｮｳｼﾞ ｴｲｷﾞｮｳ\",\"sales" + std::to_string(i) +
                         "@example.co.jp\",\"0312345678#" + std::to_string(i) + "\"\r\n");
    }
    return csv;
}

// A wireless file as the handset writes it, padded with its own memo keys to
// about 40 KB.
std::string WirelessFile() {
    std::string file = "[Wireless]\r\nversion=2.10\r\n";
    kit::WirelessValues values;
    for (auto& profile : values.profiles) {
        profile = {"OFFICE-FLOOR-ABCDEFGHIJKLMNOPQRS", "2",
                   "0123456789abcdef0123456789",       "0",
                   {"192", "168", "10", "10"},         {"255", "255", "255", "0"},
                   {"192", "168", "10", "1"},          {"192", "168", "10", "2"},
                   {"192", "168", "0", "53"},          {"8", "8", "8", "8"}};
    }
    int memo = 0;
    for (const auto& entry : kit::WirelessEntries(values)) {
        file += entry + "\r\n";
        file += kit::Sjis("memo" + std::to_string(++memo) + "=本社ビル２階 無線ＬＡＮ設定 ﾒﾓ\r\n");
    }
    return file;
}

void Report(const char* what, const std::function<void()>& run, const std::string& detail) {
    constexpr int kRounds = 50;
    std::vector<double> ms;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s %8.3f ms fastest %8.3f ms median  (%s, %d rounds)\n", what, ms.front(),
                ms[ms.size() / 2], detail.c_str(), kRounds);
}

} // namespace

int main() {
    std::random_device seed;
    const fs::path folder =
        fs::temp_directory_path() / ("cordivo-data-bench-" + std::to_string(seed()));
    fs::create_directories(folder);

    const std::string csv = PhoneBookCsv();
    const fs::path csvPath = folder / "phonebook.txt";
    WriteFile(csvPath, csv);
    AlwaysYes yes;
    bool importOk = true;
    Report(
        "import of a 500-line phone book CSV",
        [&] {
            kit::PhoneBook book;
            book.ResetEntries();
            importOk = importOk &&
                       kit::ImportPhoneBook(csvPath, book, yes) == kit::ImportOutcome::Imported;
        },
        std::to_string(csv.size()) + " bytes");

    const std::string wireless = WirelessFile();
    const fs::path wirelessPath = folder / "dat_wireless_0123456789AB.ini";
    WriteFile(wirelessPath, wireless);
    bool writeOk = true;
    int round = 0;
    Report(
        "rewrite of a wireless data file",
        [&] {
            auto values = kit::ReadWirelessSection(wirelessPath);
            if (!values) {
                writeOk = false;
                return;
            }
            values->profiles[19].ssid = "ROUND" + std::to_string(++round);
            writeOk = writeOk && kit::WriteWirelessSection(wirelessPath, *values);
        },
        std::to_string(wireless.size()) + " bytes, read + update");

    fs::remove_all(folder);
    if (!importOk || !writeOk) {
        std::fprintf(stderr, "an operation failed\n");
        return 1;
    }
    return 0;
}
