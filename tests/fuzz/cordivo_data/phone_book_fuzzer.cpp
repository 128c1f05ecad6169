// Phone book reader on arbitrary file contents: no crash, only entries with a
// name at positions 0..499 are loaded, and writing then reading again is stable.

#include "cordivo/data/phone_book.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static kit::PhoneBook book; // every parse starts by resetting it
    if (!kit::ParsePhoneBook(text, book)) {
        if (book.FreeEntryCount() != kit::kPhoneBookSize) {
            std::abort();
        }
        return 0;
    }
    for (const auto& entry : book.entries) {
        if (entry.number.size() != 3) {
            std::abort();
        }
    }
    if (book.FreeEntryCount() == kit::kPhoneBookSize) {
        return 0;
    }
    kit::PhoneBook again;
    kit::PhoneBook third;
    if (!kit::ParsePhoneBook(kit::FormatPhoneBook(book), again) ||
        !kit::ParsePhoneBook(kit::FormatPhoneBook(again), third) || !(again == third)) {
        std::abort();
    }
    return 0;
}
