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
    ui::LimitTyping(*ui_->id1075, kEntryNameLimit);
    ui::LimitTyping(*ui_->id1076, kEntryReadingLimit);
    ui::LimitTyping(*ui_->id1004, kEntryMailLimit);
    ui::LimitTyping(*ui_->id1005, kEntryTelNumberLimit);
    ui_->id1074->setText(ToQString(memoryNumber));
    ShowCp932(ui_->id1075, texts.name);
    ShowCp932(ui_->id1076, texts.reading);
    ShowCp932(ui_->id1004, texts.mail);
    ShowCp932(ui_->id1005, texts.telNumber);
    ui_->id1075->setFocus();
    connect(ui_->id1034, &QPushButton::clicked, this, &PhoneBookEntryDialog::Register);
    connect(ui_->id2, &QPushButton::clicked, this, &QDialog::reject);
}

PhoneBookEntryDialog::~PhoneBookEntryDialog() = default;

void PhoneBookEntryDialog::Register() {
    const PhoneBookEntryTexts entered{EnteredCp932(ui_->id1075), EnteredCp932(ui_->id1076),
                                      EnteredCp932(ui_->id1004), EnteredCp932(ui_->id1005)};
    if (const auto failure = CheckPhoneBookEntry(entered, loaded_)) {
        ShowFailure(*this, *failure);
        return;
    }
    texts_ = entered;
    accept();
}

} // namespace kit
