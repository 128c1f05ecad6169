#include "cordivo/data/phone_book.h"

#include "common/platform/atomic_file.h"
#include "cordivo/data/text_lines.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace kit {
namespace {

// The leading decimal number of a text as the C library's atoi reads it
// (blanks, a sign, digits up to the first other character; none gives 0).
// Values far outside the phone book's range are clamped so they cannot
// overflow, which keeps them outside.
int LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), 1'000'000L);
    }
    return static_cast<int>(negative ? -value : value);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// One record of the file while it is read.
struct PendingRecord {
    bool inUse = false;        // "Flag=2"
    std::optional<int> number; // none without a "No" line: the record is skipped
    PhoneBookEntry texts;
};

} // namespace

std::string MemoryNumberText(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", number);
    return text;
}

void PhoneBook::ResetEntries() {
    static const std::array<PhoneBookEntry, kPhoneBookSize> reset = [] {
        std::array<PhoneBookEntry, kPhoneBookSize> free;
        for (int i = 0; i < kPhoneBookSize; ++i) {
            free[i].number = MemoryNumberText(i + 1);
        }
        return free;
    }();
    entries = reset;
}

int PhoneBook::FreeEntryCount() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [](const PhoneBookEntry& e) { return e.name.empty(); }));
}

bool ParsePhoneBook(std::string_view fileText, PhoneBook& book) {
    book.ResetEntries();
    bool inSection = false;
    PendingRecord record;
    // Each line is recognised by its key, the text before the first "=", so a
    // value that happens to contain ".No=" or "version=" (a mail address may)
    // is never taken for another line.
    ForEachLine(fileText, [&](std::string_view line) {
        if (!inSection) {
            inSection = line.find("[Tel]") != std::string_view::npos;
            return;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (EndsWith(key, "version")) {
            book.version = value;
        } else if (EndsWith(key, ".Flag")) {
            if (!value.empty() && value.front() == '2') {
                record.inUse = true;
            }
        } else if (EndsWith(key, ".No")) {
            record.number = LeadingNumber(value);
        } else if (EndsWith(key, ".Name")) {
            record.texts.name = value;
        } else if (EndsWith(key, ".Furigana")) {
            record.texts.reading = value;
        } else if (EndsWith(key, ".Mail")) {
            record.texts.mail = value;
        } else if (EndsWith(key, ".Outside_Line_Number1")) {
            record.texts.telNumber = value;
            if (record.inUse && record.number && *record.number >= 0 &&
                *record.number < kPhoneBookSize) {
                record.texts.number = MemoryNumberText(*record.number);
                book.entries[*record.number] = std::move(record.texts);
            }
            record = PendingRecord{};
        }
    });
    return inSection;
}

bool ReadPhoneBook(const std::filesystem::path& path, PhoneBook& book) {
    const auto text = kit::ReadWholeFile(path);
    if (!text) {
        book.ResetEntries();
        return false;
    }
    return ParsePhoneBook(*text, book);
}

std::string FormatPhoneBook(const PhoneBook& book) {
    std::string out;
    out.reserve(kPhoneBookSize * 180);
    out += "[Tel]\r\nversion=";
    out += book.version;
    out += "\r\n";
    for (int i = 0; i < kPhoneBookSize; ++i) {
        const PhoneBookEntry& entry = book.entries[i];
        const std::string index = std::to_string(i);
        const auto line = [&](std::string_view key, std::string_view value) {
            out.append("LocalBook[").append(index).append("].");
            out.append(key).append("=").append(value).append("\r\n");
        };
        line("Flag", !entry.name.empty() && !entry.reading.empty() ? "2" : "1");
        line("No", index);
        line("Name", entry.name);
        line("Furigana", entry.reading);
        line("Mail", entry.mail);
        line("Outside_Line_Number1", entry.telNumber);
    }
    return out;
}

bool WritePhoneBook(const std::filesystem::path& path, const PhoneBook& book) {
    return kit::ReplaceFileAtomically(path, FormatPhoneBook(book));
}

} // namespace kit
