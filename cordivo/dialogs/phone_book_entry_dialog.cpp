/*
 * Edits one phone book slot. The constructor caps each field's typing length, fills the fields
 * from the given CP932 texts and keeps those texts as loaded_. Register reads the four fields back
 * and lets CheckPhoneBookEntry compare them with loaded_. Only when there is no failure does it
 * store them in texts_ and accept.
 */
#include "cordivo/dialogs/phone_book_entry_dialog.h"

#include "common/qt/qt_text.h"
#include "common/ui/typing_limit.h"
#include "cordivo/dialogs/form_binding.h"
#include "cordivo/forms/phone_book_entry_form.h"
#include "ui_phone_book_entry_dialog.h"

namespace kit {

PhoneBookEntryDialog::PhoneBookEntryDialog(const std::string& memoryNumber,
                                           const PhoneBookEntryTexts& texts, QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::PhoneBookEntryDialog>()), loaded_(texts) {
    ui_->setupUi(this);
    FinishTemplate();
    ui::LimitTyping(*ui_->nameEdit, kEntryNameLimit);
    ui::LimitTyping(*ui_->readingEdit, kEntryReadingLimit);
    ui::LimitTyping(*ui_->mailAddressEdit, kEntryMailLimit);
    ui::LimitTyping(*ui_->phoneNumberEdit, kEntryTelNumberLimit);
    ui_->memoryNumberEdit->setText(ToQString(memoryNumber));
    ShowCp932(ui_->nameEdit, texts.name);
    ShowCp932(ui_->readingEdit, texts.reading);
    ShowCp932(ui_->mailAddressEdit, texts.mail);
    ShowCp932(ui_->phoneNumberEdit, texts.telNumber);
    ui_->nameEdit->setFocus();
    connect(ui_->registerButton, &QPushButton::clicked, this, &PhoneBookEntryDialog::Register);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

PhoneBookEntryDialog::~PhoneBookEntryDialog() = default;

void PhoneBookEntryDialog::Register() {
    // The initializer follows the field order of PhoneBookEntryTexts used in the constructor:
    // name, reading, mail and phone number.
    const PhoneBookEntryTexts entered{EnteredCp932(ui_->nameEdit), EnteredCp932(ui_->readingEdit),
                                      EnteredCp932(ui_->mailAddressEdit),
                                      EnteredCp932(ui_->phoneNumberEdit)};
    if (const auto failure = CheckPhoneBookEntry(entered, loaded_)) {
        ShowFailure(*this, *failure);
        // On failure the dialog stays open and texts_ keeps its earlier value.
        return;
    }
    texts_ = entered;
    accept();
}

} // namespace kit
