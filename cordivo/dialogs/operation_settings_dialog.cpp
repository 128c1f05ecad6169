/*
 * Binds the operation settings widgets to an OperationForm. The constructor fills the ring and
 * mail melody lists from the form and empties the session's melody folder. After a fetch,
 * ShowFetchedData loads the data file's values and the fetched melody names into the form, then
 * refills the lists before setting the controls. ReadControls and ShowControls copy between the
 * widgets and an OperationControls value. Update stores, writes and sends the file with the
 * melodies, while EditMelodies replaces the form's melodies and refills the lists.
 */
#include "cordivo/dialogs/operation_settings_dialog.h"

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "common/ui/typing_limit.h"
#include "cordivo/data/data_files.h"
#include "cordivo/data/section_files.h"
#include "cordivo/dialogs/form_binding.h"
#include "cordivo/dialogs/melody_editor_dialog.h"
#include "cordivo/forms/melody_editor_form.h"
#include "ui_operation_settings_dialog.h"

namespace kit {

OperationSettingsDialog::OperationSettingsDialog(CordivoRun& run, QWidget* parent)
    : SettingsDialog(run, OperationExchange(), parent),
      ui_(std::make_unique<Ui::OperationSettingsDialog>()) {
    ui_->setupUi(this);
    FinishTemplate();
    ui::LimitTyping(*ui_->lockNumberEdit, kLockNumberLimit);
    ui::LimitTyping(*ui_->tenNumberEdit, kTenNumberLimit);
    // Fills the combos from the form's current entries, before any fetch has loaded it.
    FillMelodyLists();
    // Only the melodies fetched now are to be in MelodyFolder. A folder that
    // cannot be emptied shows as a failed fetch.
    if (const auto& melodies = this->run().session->folders.melodyFolder; !melodies.empty()) {
        MakeEmptyFolder(melodies);
    }
    connect(ui_->editMelodyFilesButton, &QPushButton::clicked, this,
            &OperationSettingsDialog::EditMelodies);
    connect(ui_->updateButton, &QPushButton::clicked, this,
            &OperationSettingsDialog::UpdateWithMelodies);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

OperationSettingsDialog::~OperationSettingsDialog() = default;

bool OperationSettingsDialog::ShowFetchedData() {
    // When the section cannot be read, false is returned and the form and lists stay as they were.
    const auto values = ReadEtcSection(exchange().PathOf(DataFile::Ipcl));
    if (!values) {
        return false;
    }
    const TransferList& transfers = run().session->transfers;
    // Only the first melodyCount names are taken, clamped to the size of melodyNames. For example,
    // melodyCount 7 with 5 names gives 5 entries, and melodyCount 3 with 5 names gives 3.
    MelodyList melodies(transfers.melodyNames.begin(),
                        transfers.melodyNames.begin() +
                            static_cast<std::ptrdiff_t>(
                                std::min(transfers.melodyCount, transfers.melodyNames.size())));
    form_.Load(*values, std::move(melodies));
    // The lists are refilled before ShowControls because the ring and mail melody indices in the
    // loaded values select items of these lists.
    FillMelodyLists();
    ShowControls(form_.View());
    return true;
}

void OperationSettingsDialog::FillMelodyLists() {
    // Both combos get the same entries, so one melody index names the same melody in either.
    for (QComboBox* list : {ui_->ringMelodyCombo, ui_->mailMelodyCombo}) {
        // Clearing first keeps a refill from appending to the old items.
        list->clear();
        for (const std::string& entry : form_.MelodyEntries()) {
            list->addItem(ToQString(entry));
        }
    }
}

void OperationSettingsDialog::ShowControls(const OperationControls& c) {
    ui_->mannerRingVolumeCombo->setCurrentIndex(c.mannerRingVolume);
    ui_->mannerMailVolumeCombo->setCurrentIndex(c.mannerMailVolume);
    ui_->mannerVibratorCombo->setCurrentIndex(c.mannerVibrator);
    ui_->ringSoundCombo->setCurrentIndex(c.ringSound);
    ui_->mailSoundCombo->setCurrentIndex(c.mailSound);
    ui_->ringMelodyCombo->setCurrentIndex(c.ringMelody);
    ui_->mailMelodyCombo->setCurrentIndex(c.mailMelody);
    ui_->ringVibratorCombo->setCurrentIndex(c.ringVibrator);
    ui_->mailVibratorCombo->setCurrentIndex(c.mailVibrator);
    // Number fields are shown and read back through the CP932 helpers, while the combos carry only
    // an index.
    ShowCp932(ui_->lockNumberEdit, c.lockNumber);
    ui_->powerSaveCombo->setCurrentIndex(c.powerSave);
    ui_->quickModeCombo->setCurrentIndex(c.quickMode);
    ui_->keyTouchToneCombo->setCurrentIndex(c.keyTouch);
    ShowCp932(ui_->tenNumberEdit, c.tenNumber);
}

OperationControls OperationSettingsDialog::ReadControls() const {
    OperationControls c;
    c.mannerRingVolume = ui_->mannerRingVolumeCombo->currentIndex();
    c.mannerMailVolume = ui_->mannerMailVolumeCombo->currentIndex();
    c.mannerVibrator = ui_->mannerVibratorCombo->currentIndex();
    c.ringSound = ui_->ringSoundCombo->currentIndex();
    c.mailSound = ui_->mailSoundCombo->currentIndex();
    c.ringMelody = ui_->ringMelodyCombo->currentIndex();
    c.mailMelody = ui_->mailMelodyCombo->currentIndex();
    c.ringVibrator = ui_->ringVibratorCombo->currentIndex();
    c.mailVibrator = ui_->mailVibratorCombo->currentIndex();
    c.lockNumber = EnteredCp932(ui_->lockNumberEdit);
    c.powerSave = ui_->powerSaveCombo->currentIndex();
    c.quickMode = ui_->quickModeCombo->currentIndex();
    c.keyTouch = ui_->keyTouchToneCombo->currentIndex();
    c.tenNumber = EnteredCp932(ui_->tenNumberEdit);
    return c;
}

bool OperationSettingsDialog::StoreForUpdate() {
    // Store returns a failure when the controls break the form's rules. ShowFailure reports it and
    // nothing is written.
    if (const auto failure = form_.Store(ReadControls())) {
        ShowFailure(*this, *failure);
        return false;
    }
    const auto path = exchange().PathOf(DataFile::Ipcl);
    // An empty path is reported the same way as a write that fails.
    if (path.empty() || !WriteEtcSection(path, form_.values())) {
        ui::ShowStop(this, DataFileWriteFailedText());
        return false;
    }
    return true;
}

void OperationSettingsDialog::UpdateWithMelodies() {
    // With no exchange files the click does nothing. A failed store has already shown its own
    // message.
    if (exchange().files().empty() || !StoreForUpdate()) {
        return;
    }
    // Send builds the transfer from the first exchange file and the melody folder. An empty result
    // shows the file access failure and nothing is sent.
    const auto send = form_.Send(exchange().files().front(), run().session->folders.melodyFolder);
    if (!send) {
        ui::ShowStop(this, Sjis(kFileAccessFailedText));
        return;
    }
    SendOf(send->entries, send->melodyBytes);
}

void OperationSettingsDialog::EditMelodies() {
    const WorkFolders& folders = run().session->folders;
    // The editor works on a MelodyEditorForm built over the work folders and opened with the
    // form's melodies, so a cancelled edit returns before anything in form_ changes.
    MelodyEditorForm melodies(folders);
    if (const auto failure = melodies.Open(form_.melodies())) {
        ui::ShowStop(this, *failure);
        return;
    }
    MelodyEditorDialog editor(melodies, folders.programFolder, this);
    if (ui::RunModal(editor) != QDialog::Accepted) {
        return;
    }
    // Apply runs only after Accepted. An empty result shows the file access failure and leaves the
    // form's melodies and the lists unchanged.
    const auto applied = melodies.Apply();
    if (!applied) {
        ui::ShowStop(this, Sjis(kFileAccessFailedText));
        return;
    }
    // ReplaceMelodies takes the controls as read now and returns the ring and mail indices to
    // keep. They are set only after FillMelodyLists, because its clear drops the old selections.
    const OperationControls kept = form_.ReplaceMelodies(*applied, ReadControls());
    FillMelodyLists();
    ui_->ringMelodyCombo->setCurrentIndex(kept.ringMelody);
    ui_->mailMelodyCombo->setCurrentIndex(kept.mailMelody);
}

} // namespace kit
