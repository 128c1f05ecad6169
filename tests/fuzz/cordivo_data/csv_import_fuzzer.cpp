// Phone book CSV import on arbitrary file contents: no crash, the phone book
// changes only when the import succeeds, and then every entry in use passes the
// import's rules again when exported and imported.

#include "cordivo/data/phone_book_csv.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class Answer : public kit::ImportMessages {
public:
    explicit Answer(bool yes) : yes_(yes) {}
    bool AskYesNo(const std::string&) override { return yes_; }
    void ShowError(const std::string&) override {}

private:
    bool yes_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const kit::PhoneBook before = [] {
        kit::PhoneBook book;
        book.ResetEntries();
        for (int i = 0; i < kit::kPhoneBookSize; i += 3) {
            book.entries[i] = {kit::MemoryNumberText(i), "used", "USED", "", "1"};
        }
        return book;
    }();
    // Restored after each successful import, so most runs copy nothing.
    static kit::PhoneBook book = before;
    Answer answer(size % 2 == 0);
    const auto outcome = kit::ImportPhoneBookText(text, book, answer);
    if (outcome != kit::ImportOutcome::Imported) {
        if (!(book == before)) {
            std::abort();
        }
        return 0;
    }
    if (book == before) {
        return 0;
    }
    kit::PhoneBook copy = before;
    const auto again = kit::ImportPhoneBookText(kit::FormatPhoneBookCsv(book), copy, answer);
    if (again != kit::ImportOutcome::Imported) {
        std::abort();
    }
    book = before;
    return 0;
}
