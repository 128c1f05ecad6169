#include "cordivo/dialogs/phone_book_entry_dialog.h"

#include "common/qt/qt_text.h"
#include "common/ui/typing_limit.h"
#include "cordivo/dialogs/form_binding.h"
#include "cordivo/forms/phone_book_entry_form.h"
#include "ui_phone_book_entry_dialog.h"

namespace kit {

PhoneBookEntryDialog::PhoneBookEntryDialog(const std::string& memoryNumber,
                                           const PhoneBookEntryTexts& texts, QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::PhoneBookEntryDialog>()) {
    ui_->setupUi(this);
    FinishTemplate();
    ui::LimitTyping(*ui_->id1075, kEntryNameLimit);
    ui::LimitTyping(*ui_->id1076, kEntryReadingLimit);
    ui::LimitTyping(*ui_->id1004, kEntryMailLimit);
    ui::LimitTyping(*ui_->id1005, kEntryTelNumberLimit);
    ui_->id1074->setText(ToQString(memoryNumber));
    ui_->id1075->setText(ToQString(texts.name));
    ui_->id1076->setText(ToQString(texts.reading));
    ui_->id1004->setText(ToQString(texts.mail));
    ui_->id1005->setText(ToQString(texts.telNumber));
    ui_->id1075->setFocus();
    connect(ui_->id1034, &QPushButton::clicked, this, &PhoneBookEntryDialog::Register);
    connect(ui_->id2, &QPushButton::clicked, this, &QDialog::reject);
}

PhoneBookEntryDialog::~PhoneBookEntryDialog() = default;

void PhoneBookEntryDialog::Register() {
    const PhoneBookEntryTexts entered{
        ToCp932ForCheck(ui_->id1075->text()), ToCp932ForCheck(ui_->id1076->text()),
        ToCp932ForCheck(ui_->id1004->text()), ToCp932ForCheck(ui_->id1005->text())};
    if (const auto failure = CheckPhoneBookEntry(entered)) {
        ShowFailure(*this, *failure);
        return;
    }
    texts_ = entered;
    accept();
}

} // namespace kit
