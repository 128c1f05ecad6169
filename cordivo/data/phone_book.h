#pragma once

// The handset's phone book: 500 entries, kept in memory by the application and
// stored in the [Tel] section of "dat_tel_<identifier>.ini". Cordivo writes
// this file whole; it is never left half-written.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

inline constexpr int kPhoneBookSize = 500;

struct PhoneBookEntry {
    std::string number;    // memory number, three digits ("%03d")
    std::string name;      // empty: the entry is free
    std::string reading;   // furigana
    std::string mail;      // mail address
    std::string telNumber; // telephone number
    bool operator==(const PhoneBookEntry&) const = default;
};

struct PhoneBook {
    std::string version; // of the data file, written back unchanged
    std::array<PhoneBookEntry, kPhoneBookSize> entries;

    // Every entry free; entry i gets the number text of i + 1 ("001".."500").
    // The version is kept.
    void ResetEntries();
    int FreeEntryCount() const;
    bool operator==(const PhoneBook&) const = default;
};

// The "%03d" text of a memory number.
std::string MemoryNumberText(int number);

// Reads the phone book from the data file's text: the entries are reset, then
// every record after the "[Tel]" line with "Flag=2" and a "No" of 0..499 is
// loaded into entry "No" with the number text of "No" ("000".."499"). A record
// without a "No" line is skipped. False (entries left reset) when no line
// holds "[Tel]".
bool ParsePhoneBook(std::string_view fileText, PhoneBook& book);

// ParsePhoneBook on a file; false when it cannot be read or lacks "[Tel]".
// The phone book dialog reports a failure with error code 0xFF06.
bool ReadPhoneBook(const std::filesystem::path& path, PhoneBook& book);

// The data file's text: "[Tel]", the version, and six lines for each of the 500
// entries (Flag 2 when name and reading are both set, else 1), CR LF endings.
std::string FormatPhoneBook(const PhoneBook& book);

// Replaces the data file with FormatPhoneBook's text. False (file unchanged)
// when it cannot be written; the caller shows DataFileWriteFailedText().
bool WritePhoneBook(const std::filesystem::path& path, const PhoneBook& book);

} // namespace kit
