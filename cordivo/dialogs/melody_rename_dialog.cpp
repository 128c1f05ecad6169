/*
 * Runs the melody rename box. The constructor shows the old name and caps typing in the new-name
 * field. Confirm converts the entry to CP932 and refuses it with a stop box when CheckRename
 * returns Invalid. Otherwise it stores the entry in newName_ and accepts, so callers should read
 * newName() only after an Accepted result.
 */
#include "cordivo/dialogs/melody_rename_dialog.h"

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/typing_limit.h"
#include "cordivo/forms/melody_editor_form.h"
#include "ui_melody_rename_dialog.h"

namespace kit {

MelodyRenameDialog::MelodyRenameDialog(const std::string& oldName, QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::MelodyRenameDialog>()), oldName_(oldName) {
    ui_->setupUi(this);
    FinishTemplate();
    ui::LimitTyping(*ui_->newNameEdit, kMelodyNameLimit);
    ui_->oldNameEdit->setText(ToQString(oldName));
    connect(ui_->okButton, &QPushButton::clicked, this, &MelodyRenameDialog::Confirm);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

MelodyRenameDialog::~MelodyRenameDialog() = default;

void MelodyRenameDialog::Confirm() {
    // The entry is converted once and that same string is both checked and stored, so newName_ is
    // exactly what CheckRename judged.
    const std::string entered = ToCp932ForCheck(ui_->newNameEdit->text());
    if (CheckRename(oldName_, entered) == RenameCheck::Invalid) {
        ui::ShowStop(this, Sjis(kMelodyNameInvalidText));
        ui_->newNameEdit->setFocus();
        return;
    }
    newName_ = entered;
    accept();
}

} // namespace kit
