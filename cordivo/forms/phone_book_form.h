#pragma once

// The phone book dialog "アドレス帳" (template 134) as plain data: the phone
// book it edits, the list it shows (the entries in use, sorted by one column
// up or down), the column-click rule, the slot a new entry takes, and the
// check of the file name used for the CSV exchange. The dialog only moves
// texts between its widgets and a PhoneBookForm.

#include "cordivo/data/phone_book.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Controls of template 134 (their IDs).
enum PhoneBookControl : int {
    kBookImport = 1035,
    kBookExport = 1036,
    kBookFileName = 1038,
    kBookBrowse = 1037,
    kBookList = 1021,
    kBookAdd = 1039,
    kBookEdit = 1040,
    kBookDelete = 1041,
    kBookUpdate = 1029,
};

inline constexpr int kBookColumnCount = 5;
// Memory number, name, reading, mail address, phone number.
inline constexpr std::array<int, kBookColumnCount> kBookColumnWidths{100, 150, 150, 150, 150};
inline constexpr int kBookFileNameLimit = 256;

// The texts of the phone book dialog (UTF-8 here).
inline constexpr std::string_view kBookFetchingText = "アドレス帳データ取得中";
inline constexpr std::string_view kBookUpdatingText = "アドレス帳データ更新中";
inline constexpr std::string_view kBookNothingSelectedText = "データが選択されていません";
inline constexpr std::string_view kBookNotABookFileText =
    "指定したファイルはアドレス帳ファイルではありません";
inline constexpr std::string_view kBookBadFileNameText = "ファイル名が不正です";
inline constexpr std::string_view kBookExportedText = "データのエクスポートに成功しました";
inline constexpr std::string_view kBookExportFailedText = "データのエクスポートに失敗しました";
inline constexpr std::string_view kBookImportedText = "データのインポートに成功しました";
inline constexpr std::string_view kBookImportFailedText = "データのインポートに失敗しました";

// The name of a phone book text file: it ends in ".TXT" in any letter case.
bool IsPhoneBookFileName(std::string_view cp932Name);

// What the entry editor edits of one slot.
struct PhoneBookEntryTexts {
    std::string name, reading, mail, telNumber; // CP932
    bool operator==(const PhoneBookEntryTexts&) const = default;
};

class PhoneBookForm {
public:
    // The book of a fetched file; the list is sorted by memory number again.
    void Load(const PhoneBook& book);
    // The book as edited; what "更新" writes and the CSV exchange works on.
    PhoneBook& book() { return book_; }
    const PhoneBook& book() const { return book_; }

    // The sort mode: column c ascending is 2c, descending 2c + 1.
    int sortMode() const { return sortMode_; }
    // The column headers (CP932); the sorted one carries "　△" or "　▽".
    std::array<std::string, kBookColumnCount> Headers() const;
    // A click on a column header: column 0 toggles between ascending and
    // descending; another column sorts ascending, or descending when it is
    // already sorted ascending. The list is sorted again.
    void ClickColumn(int column);

    // The slots in use (name not empty) in the order of the list. Entries
    // with the same key keep the order of their slots. Sorting follows
    // every change made through this form; after changing book() directly
    // (an import), call Rebuild().
    const std::vector<int>& rows() const { return rows_; }
    void Rebuild();
    // The five texts of a row of the list.
    std::array<std::string, kBookColumnCount> RowTexts(int row) const;

    // "新規登録" is possible while fewer than 500 entries are in use.
    bool CanAdd() const;
    // The lowest slot not in use; nullopt when the book is full.
    std::optional<int> LowestFreeSlot() const;
    // The slot a row of the list shows.
    int SlotOfRow(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

    // The entry editor's view of a slot: its memory number ("%03d" of the
    // slot) and texts.
    std::string MemoryNumberOf(int slot) const;
    PhoneBookEntryTexts TextsOf(int slot) const;
    // "登録" of the entry editor: the slot takes the texts and its memory
    // number. Returns the row that now shows the slot.
    int Store(int slot, const PhoneBookEntryTexts& texts);
    // "削除": the slot is no longer in use.
    void Delete(int slot);

private:
    PhoneBook book_;
    int sortMode_ = 0;
    std::vector<int> rows_;
};

} // namespace kit
