/*
 * Checks the entry editor's texts in the order name, reading, mail, phone number and returns the
 * first failure, naming the control and its message, or nullopt. A field equal to its loaded text
 * skips its length and character checks, so a stored entry goes back even if it breaks them; the
 * name and the reading are still required.
 */
#include "cordivo/forms/phone_book_entry_form.h"

#include "common/text/cp932.h"
#include "cordivo/data/name_characters.h"

#include <algorithm>

namespace kit {
namespace {

bool IsByteIn(char c, unsigned char first, unsigned char last) {
    // The cast matters because char may be signed: without it a byte such as 0xB1 would be
    // negative and miss the range 0xA0..0xDF.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= first && byte <= last;
}

// No forbidden sign, no control byte, and no character CP932 cannot hold
// (kNoCp932Form, which is never part of a double-byte character).
bool IsValidName(std::string_view name) {
    return !HasForbiddenNameCharacter(name) && !HasControlByte(name) &&
           name.find(kNoCp932Form) == std::string_view::npos;
}

bool IsValidReading(std::string_view reading) {
    // Every byte must be printable ASCII or lie in 0xA0..0xDF, so any double-byte character fails
    // here, unlike in the name.
    return std::all_of(reading.begin(), reading.end(),
                       [](char c) { return IsByteIn(c, 0x20, 0x7E) || IsByteIn(c, 0xA0, 0xDF); }) &&
           !HasForbiddenNameCharacter(reading);
}

bool IsTelCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '*' || c == '#';
}

bool Longer(std::string_view text, int limit) {
    // Counts bytes: 10 double-byte characters are 20 bytes and pass a limit of 20, while 11 fail.
    return text.size() > static_cast<std::size_t>(limit);
}

} // namespace

std::optional<FormFailure> CheckPhoneBookEntry(const PhoneBookEntryTexts& entry,
                                               const PhoneBookEntryTexts& loaded) {
    // An empty name fails even when the loaded name was empty too.
    if (entry.name.empty()) {
        return FormFailure{kEntryName, Sjis(kEntryRequiredText)};
    }
    if (entry.name != loaded.name) {
        if (Longer(entry.name, kEntryNameLimit)) {
            return TooLong(kEntryName);
        }
        if (!IsValidName(entry.name)) {
            return Invalid(kEntryName);
        }
    }
    if (entry.reading.empty()) {
        return FormFailure{kEntryReading, Sjis(kEntryRequiredText)};
    }
    if (entry.reading != loaded.reading) {
        if (Longer(entry.reading, kEntryReadingLimit)) {
            return TooLong(kEntryReading);
        }
        if (!IsValidReading(entry.reading)) {
            return Invalid(kEntryReading);
        }
    }
    if (entry.mail != loaded.mail) {
        if (Longer(entry.mail, kEntryMailLimit)) {
            return TooLong(kEntryMail);
        }
        if (!std::all_of(entry.mail.begin(), entry.mail.end(),
                         [](char c) { return IsByteIn(c, 0x20, 0x7E); })) {
            return Invalid(kEntryMail);
        }
    }
    if (entry.telNumber != loaded.telNumber) {
        if (Longer(entry.telNumber, kEntryTelNumberLimit)) {
            return TooLong(kEntryTelNumber);
        }
        if (!std::all_of(entry.telNumber.begin(), entry.telNumber.end(), IsTelCharacter)) {
            return Invalid(kEntryTelNumber);
        }
    }
    return std::nullopt;
}

} // namespace kit
