/*
 * Keeps an editable copy of the phone book and the list of slots in use, sorted again after every
 * change made through the form. The sort mode packs column and direction into one number, 2c
 * ascending or 2c + 1 descending, which Headers, ClickColumn and Rebuild decode the same way. A
 * list row is an index into rows_, which maps it to a book slot; Store finds the stored slot's new
 * row by searching the rebuilt list.
 */
#include "cordivo/forms/phone_book_form.h"

#include "common/text/cp932.h"

#include <algorithm>

namespace kit {
namespace {

constexpr std::array<std::string_view, kBookColumnCount> kColumnTitles{
    "メモリ番号", "名前", "フリガナ", "メールアドレス", "電話番号"};

// Column 0 and any number outside 1..4 sort by the memory number text.
const std::string& SortKey(const PhoneBookEntry& entry, int column) {
    switch (column) {
    case 1:
        return entry.name;
    case 2:
        return entry.reading;
    case 3:
        return entry.mail;
    case 4:
        return entry.telNumber;
    default:
        return entry.number;
    }
}

// CP932 byte order: each byte compared as unsigned, so ASCII comes first,
// then double-byte characters with lead bytes 0x81..0x9F, half-width katakana,
// and double-byte characters with lead bytes 0xE0..0xFC.
bool BytesBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

} // namespace

bool IsPhoneBookFileName(std::string_view cp932Name) {
    // The size check comes first so substr never starts before the name; "book.txt" ends in
    // ".txt", which AsciiUpper turns into ".TXT".
    return cp932Name.size() >= 4 && AsciiUpper(cp932Name.substr(cp932Name.size() - 4)) == ".TXT";
}

void PhoneBookForm::Load(const PhoneBook& book) {
    book_ = book;
    sortMode_ = 0;
    Rebuild();
}

std::array<std::string, kBookColumnCount> PhoneBookForm::Headers() const {
    std::array<std::string, kBookColumnCount> headers;
    for (int c = 0; c < kBookColumnCount; ++c) {
        std::string title(kColumnTitles[c]);
        // sortMode_ / 2 is the sorted column, so mode 5 marks column 2 with "▽".
        if (c == sortMode_ / 2) {
            title += sortMode_ % 2 == 0 ? "　△" : "　▽";
        }
        headers[c] = Sjis(title);
    }
    return headers;
}

void PhoneBookForm::ClickColumn(int column) {
    if (column < 0 || column >= kBookColumnCount) {
        return;
    }
    if (column == 0) {
        // Column 0 goes only between modes 0 and 1; from any other mode, such as 4, it gives 0.
        sortMode_ = sortMode_ == 0 ? 1 : 0;
    } else {
        // Clicking column 1 gives mode 3 from mode 2, and mode 2 from mode 3 or any other mode.
        sortMode_ = sortMode_ == 2 * column ? 2 * column + 1 : 2 * column;
    }
    Rebuild();
}

void PhoneBookForm::Rebuild() {
    rows_.clear();
    for (int slot = 0; slot < kPhoneBookSize; ++slot) {
        // A slot counts as in use only by its name; the other fields are not looked at.
        if (!book_.entries[slot].name.empty()) {
            rows_.push_back(slot);
        }
    }
    const int column = sortMode_ / 2;
    const bool descending = sortMode_ % 2 == 1;
    // Stable: entries with equal keys keep the order of their slots.
    std::stable_sort(rows_.begin(), rows_.end(), [&](int a, int b) {
        const std::string& keyA = SortKey(book_.entries[a], column);
        const std::string& keyB = SortKey(book_.entries[b], column);
        // Descending swaps the arguments instead of negating the result, which keeps a strict
        // ordering, so equal keys still stay in slot order.
        return descending ? BytesBefore(keyB, keyA) : BytesBefore(keyA, keyB);
    });
}

std::array<std::string, kBookColumnCount> PhoneBookForm::RowTexts(int row) const {
    const PhoneBookEntry& entry = book_.entries[SlotOfRow(row)];
    return {entry.number, entry.name, entry.reading, entry.mail, entry.telNumber};
}

bool PhoneBookForm::CanAdd() const {
    return rows_.size() < static_cast<std::size_t>(kPhoneBookSize);
}

std::optional<int> PhoneBookForm::LowestFreeSlot() const {
    for (int slot = 0; slot < kPhoneBookSize; ++slot) {
        if (book_.entries[slot].name.empty()) {
            return slot;
        }
    }
    return std::nullopt;
}

std::string PhoneBookForm::MemoryNumberOf(int slot) const {
    return MemoryNumberText(slot);
}

PhoneBookEntryTexts PhoneBookForm::TextsOf(int slot) const {
    const PhoneBookEntry& entry = book_.entries.at(static_cast<std::size_t>(slot));
    return {entry.name, entry.reading, entry.mail, entry.telNumber};
}

int PhoneBookForm::Store(int slot, const PhoneBookEntryTexts& texts) {
    PhoneBookEntry& entry = book_.entries.at(static_cast<std::size_t>(slot));
    entry.number = MemoryNumberText(slot);
    entry.name = texts.name;
    entry.reading = texts.reading;
    entry.mail = texts.mail;
    entry.telNumber = texts.telNumber;
    Rebuild();
    // When the slot is not in the list, as after storing an empty name, find reaches the end and
    // rows_.size() is returned.
    return static_cast<int>(std::find(rows_.begin(), rows_.end(), slot) - rows_.begin());
}

void PhoneBookForm::Delete(int slot) {
    PhoneBookEntry& entry = book_.entries.at(static_cast<std::size_t>(slot));
    entry = PhoneBookEntry{};
    Rebuild();
}

} // namespace kit
