/*
 * Binds the phone book widgets to a PhoneBookForm. The form holds the book and the order of its
 * rows, and FillList rebuilds the whole tree from it after every change. A list row index
 * therefore maps to a slot only through SlotOfRow. Adding, editing and a row double-click all go
 * through EditSlot, which runs the entry editor and reselects the slot. Deleting, sorting by a
 * clicked header and importing act on the form directly and then refill. Import and export use the
 * file named in the file field once CheckedFileName accepts it.
 */
#include "cordivo/dialogs/phone_book_dialog.h"

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "common/ui/typing_limit.h"
#include "cordivo/data/data_files.h"
#include "cordivo/data/phone_book_csv.h"
#include "cordivo/dialogs/phone_book_entry_dialog.h"
#include "ui_phone_book_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>

namespace kit {
namespace {

// The plan's fields are, in order: the data files, the folder, the kind, and the fetching and
// updating texts.
const SettingsExchangePlan kExchange{
    {DataFile::Tel}, ExchangeFolder::TelBook, 2, kBookFetchingText, kBookUpdatingText};

// The import's question and errors as message boxes.
class ImportBoxes : public ImportMessages {
public:
    explicit ImportBoxes(QWidget* parent) : parent_(parent) {}
    // Any answer other than Yes, including closing the box, counts as no.
    bool AskYesNo(const std::string& question) override {
        ui::MessageRequest request;
        request.text = ToQString(question);
        request.icon = ui::MessageIcon::Question;
        request.buttons = ui::MessageButtons::YesNo;
        return ui::ShowMessage(parent_, request) == ui::MessageAnswer::Yes;
    }
    void ShowError(const std::string& message) override { ui::ShowStop(parent_, message); }

private:
    QWidget* parent_;
};

} // namespace

PhoneBookDialog::PhoneBookDialog(CordivoRun& run, QWidget* parent)
    : SettingsDialog(run, kExchange, parent), ui_(std::make_unique<Ui::PhoneBookDialog>()) {
    ui_->setupUi(this);
    FinishTemplate();
    ui::LimitTyping(*ui_->fileNameEdit, kBookFileNameLimit);
    // Headers are made clickable because a click sorts the rows through the form. Sections cannot
    // be moved, so each width below stays with its column.
    QHeaderView* header = ui_->phoneBookList->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // The filter on the viewport lets eventFilter catch double-clicks on rows.
    ui_->phoneBookList->viewport()->installEventFilter(this);
    FillList();

    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        // ClickColumn changes the form's order, and the rebuild shows it with no row selected.
        form_.ClickColumn(column);
        FillList();
    });
    connect(ui_->newEntryButton, &QPushButton::clicked, this, &PhoneBookDialog::AddEntry);
    connect(ui_->editEntryButton, &QPushButton::clicked, this, &PhoneBookDialog::EditEntry);
    connect(ui_->deleteEntryButton, &QPushButton::clicked, this, &PhoneBookDialog::DeleteEntry);
    connect(ui_->browseButton, &QPushButton::clicked, this, &PhoneBookDialog::ChooseFile);
    connect(ui_->importButton, &QPushButton::clicked, this, &PhoneBookDialog::Import);
    connect(ui_->exportButton, &QPushButton::clicked, this, &PhoneBookDialog::Export);
    connect(ui_->updateButton, &QPushButton::clicked, this, &SettingsDialog::Update);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

PhoneBookDialog::~PhoneBookDialog() = default;

bool PhoneBookDialog::ShowFetchedData() {
    PhoneBook book;
    // A file that ReadPhoneBook cannot read leaves the form unchanged, and false reports the fetch
    // as failed.
    if (!ReadPhoneBook(exchange().PathOf(DataFile::Tel), book)) {
        return false;
    }
    form_.Load(book);
    FillList();
    return true;
}

bool PhoneBookDialog::StoreForUpdate() {
    const auto path = exchange().PathOf(DataFile::Tel);
    // The whole book is written. An empty path is reported the same way as a failed write.
    if (path.empty() || !WritePhoneBook(path, form_.book())) {
        ui::ShowStop(this, DataFileWriteFailedText());
        return false;
    }
    return true;
}

void PhoneBookDialog::FillList(std::optional<int> selectSlot) {
    QTreeWidget* list = ui_->phoneBookList;
    // The tree is rebuilt from scratch, so the earlier selection is lost unless selectSlot names a
    // slot still in the rows.
    list->clear();
    const auto headers = form_.Headers();
    QStringList labels;
    for (const std::string& header : headers) {
        labels << ToQString(header);
    }
    list->setHeaderLabels(labels);
    // Widths are read from kBookColumnWidths by index for each of kBookColumnCount columns.
    for (int column = 0; column < kBookColumnCount; ++column) {
        list->setColumnWidth(column, kBookColumnWidths[column]);
    }
    QList<QTreeWidgetItem*> items;
    // Each form row becomes one top-level item in the same order, so an item index equals a row
    // index.
    for (int row = 0; row < static_cast<int>(form_.rows().size()); ++row) {
        QStringList texts;
        for (const std::string& text : form_.RowTexts(row)) {
            texts << ToQString(text);
        }
        // The items are created without a parent; addTopLevelItems hands them to the tree, which
        // then owns them.
        items << new QTreeWidgetItem(texts);
    }
    list->addTopLevelItems(items);
    // New is enabled only while the form reports it can take another entry.
    ui_->newEntryButton->setEnabled(form_.CanAdd());
    if (selectSlot) {
        const auto& rows = form_.rows();
        // rows() holds slot numbers in display order, so the position of the found slot is the
        // index of the item to select. For example, rows {4, 1, 7} with selectSlot 7 selects the
        // third item.
        const auto found = std::find(rows.begin(), rows.end(), *selectSlot);
        if (found != rows.end()) {
            QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(found - rows.begin()));
            list->setCurrentItem(item);
            list->scrollToItem(item);
        }
    }
}

std::optional<int> PhoneBookDialog::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = ui_->phoneBookList->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    // Only the first selected item counts. Its top-level index is a row index, which the callers
    // turn into a slot.
    return ui_->phoneBookList->indexOfTopLevelItem(selected.front());
}

void PhoneBookDialog::EditSlot(int slot) {
    // The editor is given the slot's memory number and texts. Only an Accepted result stores what
    // was entered.
    PhoneBookEntryDialog editor(form_.MemoryNumberOf(slot), form_.TextsOf(slot), this);
    if (ui::RunModal(editor) != QDialog::Accepted) {
        return;
    }
    form_.Store(slot, editor.texts());
    // The refill selects the edited slot wherever the form's order now places it, and scrolls to
    // it.
    FillList(slot);
}

void PhoneBookDialog::AddEntry() {
    // With no free slot the click does nothing.
    if (const auto slot = form_.LowestFreeSlot()) {
        EditSlot(*slot);
    }
}

void PhoneBookDialog::EditEntry() {
    const auto row = SelectedRow();
    if (!row) {
        ui::ShowStop(this, Sjis(kBookNothingSelectedText));
        return;
    }
    EditSlot(form_.SlotOfRow(*row));
}

void PhoneBookDialog::DeleteEntry() {
    const auto row = SelectedRow();
    if (!row) {
        ui::ShowStop(this, Sjis(kBookNothingSelectedText));
        return;
    }
    // After a delete the list is refilled with no row selected.
    form_.Delete(form_.SlotOfRow(*row));
    FillList();
}

bool PhoneBookDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only double-clicks on the viewport are handled here; all other events go to the base filter.
    if (watched == ui_->phoneBookList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* click = static_cast<QMouseEvent*>(event);
        const auto held =
            click->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // The event arrives on the viewport, so its position is already in the coordinates that
        // itemAt expects.
        QTreeWidgetItem* row = ui_->phoneBookList->itemAt(click->position().toPoint());
        if (held == Qt::NoModifier && row != nullptr) {
            ui_->phoneBookList->setCurrentItem(row);
            EditEntry();
        }
        // The double-click is consumed even when it edits nothing, so the tree never handles it
        // itself.
        return true;
    }
    return SettingsDialog::eventFilter(watched, event);
}

void PhoneBookDialog::ChooseFile() {
    // The chooser opens in the program folder and lists .txt files.
    QFileDialog chooser(this, QString(), ToQString(run().session->folders.programFolder),
                        QString::fromUtf8("アドレス帳ﾌｧｲﾙ (*.txt)"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    if (ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return;
    }
    const QString chosen = chooser.selectedFiles().front();
    // Only the chosen file's own name is checked, converted to CP932. The field then gets the full
    // path with native separators.
    if (!IsPhoneBookFileName(ToCp932(QFileInfo(chosen).fileName()))) {
        ui::ShowStop(this, Sjis(kBookNotABookFileText));
        return;
    }
    ui_->fileNameEdit->setText(QDir::toNativeSeparators(chosen));
}

std::optional<QString> PhoneBookDialog::CheckedFileName() {
    const QString name = ui_->fileNameEdit->text();
    // Here the field's whole text is checked, which after ChooseFile is a full path rather than
    // only the file name.
    if (!IsPhoneBookFileName(ToCp932(name))) {
        ui::ShowStop(this, Sjis(kBookBadFileNameText));
        return std::nullopt;
    }
    return name;
}

void PhoneBookDialog::Export() {
    const auto name = CheckedFileName();
    if (!name) {
        return;
    }
    if (ExportPhoneBook(ToPath(*name), form_.book())) {
        ui::ShowInformation(this, Sjis(kBookExportedText));
    } else {
        ui::ShowStop(this, Sjis(kBookExportFailedText));
    }
}

// A file the import refuses or the user declines has had its message; the
// book is then unchanged.
void PhoneBookDialog::Import() {
    const auto name = CheckedFileName();
    if (!name) {
        return;
    }
    ImportBoxes boxes(this);
    // ImportPhoneBook changes the form's book in place and asks or reports through ImportBoxes.
    // Rebuild then brings the form's rows in line with the changed book before the list is
    // refilled.
    switch (ImportPhoneBook(ToPath(*name), form_.book(), boxes)) {
    case ImportOutcome::Imported:
        form_.Rebuild();
        FillList();
        ui::ShowInformation(this, Sjis(kBookImportedText));
        return;
    case ImportOutcome::CannotOpen:
        ui::ShowStop(this, Sjis(kBookImportFailedText));
        return;
    case ImportOutcome::InvalidFile:
    case ImportOutcome::NoFreeEntries:
    case ImportOutcome::Declined:
        return;
    }
}

} // namespace kit
