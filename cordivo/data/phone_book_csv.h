#pragma once

// Export of the phone book to a CSV text file and import from one.
//
// The file is CP932 text with CR LF line ends: a header line, then one line
// per entry with five double-quoted fields - memory number, name, reading, mail
// address, telephone number. An import either merges the whole file into the
// phone book or changes nothing.

#include "cordivo/data/phone_book.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

// What the import asks the user and tells the user. The phone book dialog
// answers with message boxes; tests answer directly.
class ImportMessages {
public:
    virtual ~ImportMessages() = default;
    // A question with Yes and No buttons; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // An error message (stop icon).
    virtual void ShowError(const std::string& message) = 0;
};

enum class ImportOutcome {
    Imported,      // the phone book now holds the merged result
    CannotOpen,    // not opened or not read to its end; the dialog reports it
    InvalidFile,   // a line broke a rule; string 141 was shown
    NoFreeEntries, // additions but no free entry; the error was shown
    Declined,      // the user answered No to the free-entry question
};

inline constexpr int kMaxImportLines = 500;

// Writes the header and one line per named entry, in position order, replacing
// the file. False when it cannot be written.
bool ExportPhoneBook(const std::filesystem::path& path, const PhoneBook& book);
std::string FormatPhoneBookCsv(const PhoneBook& book);

// Reads the file and merges it: lines with a memory number replace that entry
// (the later of two lines with one number wins), lines without one are
// additions that fill the free entries from the lowest position on. When the
// additions outnumber the free entries the user is asked (or told there is no
// room). The phone book changes only with ImportOutcome::Imported.
ImportOutcome ImportPhoneBook(const std::filesystem::path& path, PhoneBook& book,
                              ImportMessages& messages);
// The same on the file's bytes.
ImportOutcome ImportPhoneBookText(std::string_view fileText, PhoneBook& book,
                                  ImportMessages& messages);

// String 141, shown when the import refuses a file.
inline constexpr int kImportFileInvalidId = 141;
std::string ImportFileInvalidText(); // CP932

} // namespace kit
