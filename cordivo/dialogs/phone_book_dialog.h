#pragma once

// The phone book dialog "アドレス帳" (template 134). It fetches the handset's
// phone book file on opening (kind 2, in TELBOOK), shows the entries in use,
// sorted by the column whose header was clicked, adds, edits and deletes
// entries with the entry editor, exchanges the book with a CSV text file, and
// on "更新" writes the file whole and sends it back. The rules are
// PhoneBookForm's and the CSV core's; this binds the widgets.

#include "cordivo/dialogs/settings_dialog.h"
#include "cordivo/forms/phone_book_form.h"

#include <memory>
#include <optional>

namespace Ui {
class PhoneBookDialog;
}

namespace kit {

class PhoneBookDialog : public SettingsDialog {
    Q_OBJECT

public:
    explicit PhoneBookDialog(CordivoRun& run, QWidget* parent = nullptr);
    ~PhoneBookDialog() override;

protected:
    bool ShowFetchedData() override;
    bool StoreForUpdate() override;
    // A double-click on a row without Shift, Ctrl or Alt edits it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rebuilds the list from the form; `selectSlot` is selected when shown.
    void FillList(std::optional<int> selectSlot = std::nullopt);
    std::optional<int> SelectedRow() const;
    // Runs the entry editor on a slot; on "登録" the slot takes its texts.
    void EditSlot(int slot);

    void AddEntry();
    void EditEntry();
    void DeleteEntry();
    void ChooseFile();
    void Import();
    void Export();
    // The file name of 1038 when it names a phone book text file; else
    // "ファイル名が不正です" is shown.
    std::optional<QString> CheckedFileName();

    std::unique_ptr<Ui::PhoneBookDialog> ui_;
    PhoneBookForm form_;
};

} // namespace kit
