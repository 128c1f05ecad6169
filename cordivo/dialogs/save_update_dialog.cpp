/*
 * Runs two jobs on one dialog. Save receives all handset data into a HandsetFolderSave, which is
 * committed or rolled back when the result arrives. The update checks a saved folder, fetches the
 * handset's own wireless and mail files, merges them with the saved setup, writes them and sends
 * the result. OnResult routes each link result by save_ and phase_, so these must be set before
 * each request is posted. Start picks the job for modes 3 and 4, and Succeeded and Failed close
 * the processing box and end through React.
 */
#include "cordivo/dialogs/save_update_dialog.h"

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/modal.h"
#include "cordivo/data/data_files.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/forms/cordivo_strings.h"
#include "ui_save_update_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <filesystem>

namespace kit {
namespace {

using Then = ExchangeReaction::Then;

// Both phases of an update move kind 1: neither handset data (0) nor melodies
// (5), so the link appends none of the handset's melodies.
const SettingsExchangePlan kUpdateExchange{{DataFile::Wireless, DataFile::Mail},
                                           ExchangeFolder::Data,
                                           1,
                                           kUpdatingSetupText,
                                           kUpdatingSetupText};

} // namespace

SaveUpdateDialog::SaveUpdateDialog(CordivoRun& run, QWidget* parent)
    : SettingsDialog(run, kUpdateExchange, parent), ui_(std::make_unique<Ui::SaveUpdateDialog>()) {
    ui_->setupUi(this);
    FinishTemplate();
    connect(ui_->saveButton, &QPushButton::clicked, this, &SaveUpdateDialog::Save);
    connect(ui_->browseButton, &QPushButton::clicked, this, &SaveUpdateDialog::ChooseFolder);
    connect(ui_->updateButton, &QPushButton::clicked, this, &SaveUpdateDialog::StartUpdate);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &SaveUpdateDialog::reject);
    if (run.commandLine.automatic()) {
        setWindowState(Qt::WindowMinimized);
    }
}

SaveUpdateDialog::~SaveUpdateDialog() = default;

void SaveUpdateDialog::reject() {
    // While a save is pending, Cancel and other rejects are ignored; only the save's result clears
    // save_.
    if (!save_) {
        SettingsDialog::reject();
    }
}

void SaveUpdateDialog::Start() {
    // Mode 3 saves. Mode 4 updates from the folder that holds the command line's file, but only if
    // that folder passes the check. Other modes start nothing.
    if (run().commandLine.mode == 3) {
        Save();
    } else if (run().commandLine.mode == 4 && TakeFolder(run().commandLine.file.parent_path())) {
        StartUpdate();
    }
}

void SaveUpdateDialog::Save() {
    LinkSession& session = *run().session;
    HandsetFolderSave save(session.folders.handsetFolder);
    // An empty handset folder is reported as an unusable name without calling SaveTransfers.
    const auto entries = session.folders.handsetFolder.empty()
                             ? std::nullopt
                             : SaveTransfers(save.partial(), session.handsetIdentifier);
    if (!entries) {
        Failed(LinkErrorText(Sjis(kFetchFailedText), kErrorUnusableName));
        return;
    }
    // save_ is not set yet, so a failed Begin leaves nothing to roll back.
    if (!save.Begin()) {
        Failed(LinkErrorText(Sjis(kFetchFailedText), kErrorDataFile));
        return;
    }
    // save_ is set before the request is posted so that OnResult sends the receive result to
    // OnSaved.
    save_ = std::move(save);
    PutTransferEntries(session.transfers, *entries);
    // The link receives into the save's partial folder, which Commit later puts in place of the
    // earlier save.
    session.transfers.saveFolder = save_->partial();
    // The dialog stays disabled until the result, like in every exchange.
    ProcessingDialog::Show(Sjis(kSavingSetupText));
    setEnabled(false);
    run().post({LINK_RECEIVE_FILES, kKindHandsetData, 0});
}

void SaveUpdateDialog::ChooseFolder() {
    QFileDialog chooser(this, ToQString(Sjis(kChooseSavedFolderTitle)),
                        ToQString(run().session->programDirectory));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    if (ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return;
    }
    TakeFolder(ToPath(chooser.selectedFiles().front()));
}

// The folder check; a folder that passes is shown (with its trailing
// separator) and may be updated from.
bool SaveUpdateDialog::TakeFolder(const std::filesystem::path& folder) {
    SavedFolderCheck check = CheckSavedFolder(folder);
    setup_ = std::move(check.setup);
    ui_->folderEdit->setText(setup_ ? QDir::toNativeSeparators(ToQString(setup_->folder / ""))
                                    : QString());
    // A failed check clears the field, disables Update and shows the check's message.
    ui_->updateButton->setEnabled(setup_.has_value());
    if (!setup_) {
        Failed(std::move(check.message));
    }
    return setup_.has_value();
}

// Phase 1: the connected handset's own wireless and mail files.
void SaveUpdateDialog::StartUpdate() {
    // With no files to fetch, the update does not start and reports an unusable name.
    if (exchange().files().empty()) {
        Failed(LinkErrorText(Sjis(kFetchFailedText), kErrorUnusableName));
        return;
    }
    // phase_ becomes Fetching before Fetch posts, so the receive result goes to OnFetched.
    phase_ = Phase::Fetching;
    Fetch();
}

void SaveUpdateDialog::OnResult(const LinkResult& result) {
    // Ends the busy time of the exchange's own requests; its reaction is
    // taken only for a lost link.
    const ExchangeReaction reaction = exchange().OnResult(result);
    if (result.code == RESULT_LINK_LOST) {
        // A lost link rolls back a pending save and drops any phase before React handles the
        // exchange's reaction.
        if (save_) {
            save_->Rollback();
            save_.reset();
        }
        phase_ = Phase::Idle;
        React(reaction);
    } else if (result.code == RESULT_RECEIVE && save_) {
        OnSaved(result);
    } else if (result.code == RESULT_RECEIVE && phase_ == Phase::Fetching) {
        OnFetched(result);
    } else if (result.code == RESULT_SEND && phase_ == Phase::Sending) {
        OnSent(result);
    }
}

bool SaveUpdateDialog::WorkGoesOnAfter(const LinkResult& result) const {
    // True only for a successful fetch, which OnFetched follows directly with the send.
    return result.code == RESULT_RECEIVE && result.ok == 1 && phase_ == Phase::Fetching;
}

void SaveUpdateDialog::OnSaved(const LinkResult& result) {
    std::optional<std::uint32_t> failure;
    // A failed receive rolls back and reports the link's error. A received save that cannot commit
    // reports kErrorDataFile instead.
    if (result.ok != 1) {
        save_->Rollback();
        failure = result.error;
    } else if (!save_->Commit()) {
        failure = kErrorDataFile; // the new save could not take the earlier one's place
    }
    // save_ is cleared in every case, which lets reject close the dialog again.
    save_.reset();
    if (failure) {
        Failed(LinkErrorText(Sjis(kFetchFailedText), *failure));
    } else {
        Succeeded(kFetchSucceededText);
    }
}

// The merge, then phase 2 with the processing box still up; a merge that
// cannot read or write its files sends nothing.
void SaveUpdateDialog::OnFetched(const LinkResult& result) {
    // phase_ is reset first, so each early return below leaves the dialog idle.
    phase_ = Phase::Idle;
    if (result.ok != 1) {
        Failed(LinkErrorText(Sjis(kFetchFailedText), result.error));
        return;
    }
    if (!ShowFetchedData()) {
        Failed(LinkErrorText(Sjis(kFetchFailedText), kErrorDataFile));
        return;
    }
    // StoreForUpdate has already shown its own message when it fails.
    if (!StoreForUpdate()) {
        return;
    }
    const std::filesystem::path& markerFolder = run().session->folders.melodyWorkFolder;
    std::optional<std::filesystem::path> marker;
    if (!markerFolder.empty()) {
        std::error_code ignored; // no folder: no marker
        std::filesystem::create_directories(markerFolder, ignored);
        marker = CreateEndMarkerFile(markerFolder);
    }
    // phase_ becomes Sending before SendOf, so the send result goes to OnSent. UpdateSendTransfers
    // builds the list from the checked setup, the exchange files and the marker if there is one.
    phase_ = Phase::Sending;
    SendOf(UpdateSendTransfers(*setup_, exchange().files(), marker), 0);
}

bool SaveUpdateDialog::ShowFetchedData() {
    // setup_ is set here, because an update starts only after TakeFolder has passed a folder.
    merged_ = MergeSavedSetup(*setup_, exchange().files());
    return merged_.has_value();
}

bool SaveUpdateDialog::StoreForUpdate() {
    // merged_ holds a value here, because OnFetched calls this only after ShowFetchedData
    // succeeded.
    if (!WriteMergedSetup(*merged_, exchange().files())) {
        Failed(DataFileWriteFailedText());
        return false;
    }
    return true;
}

void SaveUpdateDialog::OnSent(const LinkResult& result) {
    phase_ = Phase::Idle;
    if (result.ok == 1) {
        Succeeded(kUpdateSucceededText);
    } else {
        Failed(LinkErrorText(Sjis(kUpdateFailedText), result.error));
    }
}

void SaveUpdateDialog::Succeeded(std::string_view utf8Text) {
    ProcessingDialog::Close();
    // In automatic mode success closes the dialog as Accepted without a message box.
    if (run().commandLine.automatic()) {
        done(QDialog::Accepted);
        return;
    }
    React({Then::StayOpen, Sjis(utf8Text), true, false});
}

void SaveUpdateDialog::Failed(std::string cp932Text) {
    ProcessingDialog::Close();
    const bool automatic = run().commandLine.automatic();
    // In the automatic modes the run fails without a box (FailRun).
    React({automatic ? Then::Close : Then::StayOpen, std::move(cp932Text), false, automatic});
}

} // namespace kit
