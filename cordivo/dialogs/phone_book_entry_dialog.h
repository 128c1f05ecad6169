#pragma once

// The phone book's entry editor "編集画面" (template 142): the memory number
// (read-only), name, reading, mail address and phone number of one slot.
// "登録" checks what the user changed (CheckPhoneBookEntry; a field left as
// shown keeps its bytes) and closes with Accepted; the
// first failure shows its message and focuses its field. "ｷｬﾝｾﾙ" closes with
// Rejected. Enter and Escape do nothing.

#include "common/ui/kit_dialog.h"
#include "cordivo/forms/phone_book_form.h"

#include <memory>
#include <string>

namespace Ui {
class PhoneBookEntryDialog;
}

namespace kit {

class PhoneBookEntryDialog : public ui::KitDialog {
    Q_OBJECT

public:
    PhoneBookEntryDialog(const std::string& memoryNumber, const PhoneBookEntryTexts& texts,
                         QWidget* parent = nullptr);
    ~PhoneBookEntryDialog() override;

    // The texts as checked by "登録" (valid once the dialog was accepted).
    const PhoneBookEntryTexts& texts() const { return texts_; }

private:
    void Register();

    std::unique_ptr<Ui::PhoneBookEntryDialog> ui_;
    const PhoneBookEntryTexts loaded_; // untouched fields go back as they are
    PhoneBookEntryTexts texts_;
};

} // namespace kit
