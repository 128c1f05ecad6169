/*
 * Shows a MelodyEditorForm's work files in a two-column list of name and size, and turns the add,
 * delete and rename buttons into calls on the form. Each operation asks the form, shows a returned
 * failure text with the stop icon, and otherwise refills the whole list from the form, so list
 * rows follow the order of files() and a row index can go straight back to the form. The form is
 * held by reference and must outlive the dialog; OK and Cancel only close it.
 */
#include "cordivo/dialogs/melody_editor_dialog.h"

#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/dialogs/melody_rename_dialog.h"
#include "ui_melody_editor_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kit {

MelodyEditorDialog::MelodyEditorDialog(MelodyEditorForm& form, std::filesystem::path programFolder,
                                       QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::MelodyEditorDialog>()), form_(form),
      programFolder_(std::move(programFolder)) {
    ui_->setupUi(this);
    FinishTemplate();
    ui_->melodyFileList->setColumnWidth(0, kMelodyNameColumnWidth);
    ui_->melodyFileList->setColumnWidth(1, kMelodySizeColumnWidth);
    ui_->melodyFileList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    FillList();
    connect(ui_->addFileButton, &QPushButton::clicked, this, &MelodyEditorDialog::AddFile);
    connect(ui_->deleteFileButton, &QPushButton::clicked, this, &MelodyEditorDialog::DeleteFile);
    connect(ui_->renameFileButton, &QPushButton::clicked, this, &MelodyEditorDialog::RenameFile);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

MelodyEditorDialog::~MelodyEditorDialog() = default;

void MelodyEditorDialog::FillList() {
    ui_->melodyFileList->clear();
    for (const MelodyWorkFile& file : form_.files()) {
        auto* item = new QTreeWidgetItem(
            {ToQString(file.name), QString::number(static_cast<qulonglong>(file.size))});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        ui_->melodyFileList->addTopLevelItem(item);
    }
    // Adding is enabled only while the form allows another file, and this is re-evaluated after
    // every change.
    ui_->addFileButton->setEnabled(form_.CanAdd());
}

std::optional<int> MelodyEditorDialog::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = ui_->melodyFileList->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    // The row of the first selected item, which matches its index in files() because FillList adds
    // the items in that order.
    return ui_->melodyFileList->indexOfTopLevelItem(selected.front());
}

void MelodyEditorDialog::AddFile() {
    QFileDialog chooser(this, QString(), ToQString(programFolder_),
                        QString::fromUtf8("MIDIﾌｧｲﾙ (*.mid)"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancel or an empty selection adds nothing.
    if (ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return;
    }
    const QString chosen = chooser.selectedFiles().front();
    if (const auto failure =
            form_.Add(ToCp932ForCheck(QFileInfo(chosen).fileName()), ToPath(chosen))) {
        ui::ShowStop(this, *failure);
        return;
    }
    FillList();
}

void MelodyEditorDialog::DeleteFile() {
    // The optional row, empty without a selection, goes to the form unchecked; the form alone
    // decides whether it is acceptable.
    if (const auto failure = form_.Delete(SelectedRow())) {
        ui::ShowStop(this, *failure);
        return;
    }
    FillList();
}

void MelodyEditorDialog::RenameFile() {
    const auto row = SelectedRow();
    // CanRename must accept the row before *row and the index into files() below are used.
    if (const auto failure = form_.CanRename(row)) {
        ui::ShowStop(this, *failure);
        return;
    }
    MelodyRenameDialog box(form_.files()[static_cast<std::size_t>(*row)].name, this);
    if (ui::RunModal(box) != QDialog::Accepted) {
        return;
    }
    // Rename checks the new name again; on a failure the list stays as it was.
    if (const auto failure = form_.Rename(*row, box.newName())) {
        ui::ShowStop(this, *failure);
        return;
    }
    FillList();
}

} // namespace kit
