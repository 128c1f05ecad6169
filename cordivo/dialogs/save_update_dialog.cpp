#include "cordivo/dialogs/save_update_dialog.h"

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/data/data_files.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/dialogs/run_failure.h"
#include "cordivo/forms/cordivo_strings.h"
#include "cordivo/link/local_path.h"
#include "ui_save_update_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>

namespace kit {
namespace {

// The transfer kind of both phases of an update: neither handset data (0)
// nor melodies (5), so the link appends no melodies of the handset.
constexpr std::uint32_t kKindUpdate = 1;

// A work folder is made when it is first written into; a failure shows later,
// when the transfer cannot store its files.
void MakeFolder(const std::string& cp932Folder) {
    if (const auto path = LocalPath(cp932Folder)) {
        std::error_code error;
        std::filesystem::create_directories(*path, error);
    }
}

} // namespace

SaveUpdateDialog::SaveUpdateDialog(CordivoRun& run, QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::SaveUpdateDialog>()), run_(run) {
    ui_->setupUi(this);
    FinishTemplate();
    connect(ui_->id4, &QPushButton::clicked, this, &SaveUpdateDialog::Save);
    connect(ui_->id1046, &QPushButton::clicked, this, &SaveUpdateDialog::ChooseFolder);
    connect(ui_->id3, &QPushButton::clicked, this, &SaveUpdateDialog::Update);
    connect(ui_->id2, &QPushButton::clicked, this, &QDialog::reject);

    run_.router->SetCurrentResultWindow(this);
    if (run_.commandLine.automatic()) {
        setWindowState(Qt::WindowMinimized);
        QTimer::singleShot(0, this, &SaveUpdateDialog::AutomaticStart);
    }
}

SaveUpdateDialog::~SaveUpdateDialog() = default;

// Mode 3 saves; mode 4 updates from the folder of the command line's file.
void SaveUpdateDialog::AutomaticStart() {
    if (run_.commandLine.mode == 3) {
        Save();
    } else if (run_.commandLine.mode == 4) {
        if (TakeFolder(DataFolderOf(run_.commandLine.third))) {
            Update();
        }
    }
}

void SaveUpdateDialog::Save() {
    const WorkFolders& folders = run_.session->folders;
    const auto entries = SaveTransfers(folders, run_.session->handsetIdentifier);
    const auto folder = LocalPath(folders.handsetFolder);
    if (!entries || !folder) {
        Failed(LinkErrorText(Sjis(kFetchFailedText), kErrorUnusableName));
        return;
    }
    save_.emplace(*folder);
    if (!save_->Begin()) {
        save_.reset();
        Failed(LinkErrorText(Sjis(kFetchFailedText), kErrorDataFile));
        return;
    }
    FillTransferList(run_.session->transfers, *entries);
    Post(kSavingSetupText, {LINK_RECEIVE_FILES, kKindHandsetData, 0});
}

void SaveUpdateDialog::ChooseFolder() {
    QFileDialog chooser(this, ToQString(Sjis(kChooseSavedFolderTitle)),
                        ToQString(run_.session->programDirectory));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    if (ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = QDir::toNativeSeparators(chooser.selectedFiles().front());
    TakeFolder(ToCp932(path.endsWith(QDir::separator()) ? path : path + QDir::separator()));
}

// The folder check; a folder that passes is shown and may be updated from.
bool SaveUpdateDialog::TakeFolder(std::string_view cp932Folder) {
    SavedFolderCheck check = CheckSavedFolder(cp932Folder);
    setup_ = std::move(check.setup);
    ui_->id1047->setText(setup_ ? ToQString(cp932Folder) : QString());
    ui_->id3->setEnabled(setup_.has_value());
    if (!setup_) {
        Failed(check.message);
    }
    return setup_.has_value();
}

// Phase 1: the connected handset's own wireless and mail files.
void SaveUpdateDialog::Update() {
    const WorkFolders& folders = run_.session->folders;
    const auto entries = UpdateFetchTransfers(folders, run_.session->handsetIdentifier);
    if (!setup_ || !entries) {
        Failed(LinkErrorText(Sjis(kFetchFailedText), kErrorUnusableName));
        return;
    }
    MakeFolder(folders.dataFolder);
    fetched_ = *entries;
    FillTransferList(run_.session->transfers, fetched_);
    phase_ = Phase::Fetching;
    Post(kUpdatingSetupText, {LINK_RECEIVE_FILES, kKindUpdate, 0});
}

// The dialog stays disabled while a transfer runs, so that the transfer list
// is not touched and no second transfer is asked for.
void SaveUpdateDialog::Post(std::string_view utf8Text, const LinkRequest& request) {
    ProcessingDialog::Show(Sjis(utf8Text));
    setEnabled(false);
    run_.post(request);
}

bool SaveUpdateDialog::event(QEvent* event) {
    if (event->type() == LinkResultEvent::kType) {
        OnResult(static_cast<LinkResultEvent*>(event)->result());
        return true;
    }
    return KitDialog::event(event);
}

void SaveUpdateDialog::OnResult(const LinkResult& result) {
    switch (result.code) {
    case RESULT_RECEIVE:
        if (save_) {
            OnSaved(result);
        } else if (phase_ == Phase::Fetching) {
            OnFetched(result);
        }
        return;
    case RESULT_SEND:
        if (phase_ == Phase::Sending) {
            OnSent(result);
        }
        return;
    case RESULT_LINK_LOST:
        if (save_) {
            save_->Rollback();
        }
        Settle();
        FailRun(this, run_, CordivoStrings().Text(kHandsetDisconnected));
        reject();
        return;
    default:
        return;
    }
}

void SaveUpdateDialog::OnSaved(const LinkResult& result) {
    if (result.ok == 1) {
        save_->Commit();
    } else {
        save_->Rollback();
    }
    Settle();
    if (result.ok == 1) {
        Succeeded(kFetchSucceededText);
    } else {
        Failed(LinkErrorText(Sjis(kFetchFailedText), result.error));
    }
}

// The merge, then phase 2. The progress box stays up from the fetch to the end
// of the send; a merge that cannot write its files sends nothing.
void SaveUpdateDialog::OnFetched(const LinkResult& result) {
    if (result.ok != 1) {
        Settle();
        Failed(LinkErrorText(Sjis(kFetchFailedText), result.error));
        return;
    }
    switch (MergeSavedSetup(*setup_, fetched_)) {
    case MergeOutcome::Merged:
        break;
    case MergeOutcome::ReadFailed:
        Settle();
        Failed(LinkErrorText(Sjis(kFetchFailedText), kErrorDataFile));
        return;
    case MergeOutcome::WriteFailed:
        Settle();
        Failed(cordivo::DataFileWriteFailedText());
        return;
    }
    const std::string& markerFolder = run_.session->folders.melodyWorkFolder;
    MakeFolder(markerFolder);
    std::optional<std::string> marker;
    if (const auto folder = LocalPath(markerFolder)) {
        if (cordivo::CreateEndMarkerFile(*folder)) {
            marker = markerFolder + std::string(cordivo::kEndMarkerFileName);
        }
    }
    FillTransferList(run_.session->transfers, UpdateSendTransfers(*setup_, fetched_, marker));
    phase_ = Phase::Sending;
    run_.post({LINK_SEND_FILES, kKindUpdate, 0});
}

void SaveUpdateDialog::OnSent(const LinkResult& result) {
    Settle();
    if (result.ok == 1) {
        Succeeded(kUpdateSucceededText);
    } else {
        Failed(LinkErrorText(Sjis(kUpdateFailedText), result.error));
    }
}

void SaveUpdateDialog::Settle() {
    ProcessingDialog::Close();
    save_.reset();
    phase_ = Phase::Idle;
    setEnabled(true);
}

void SaveUpdateDialog::Succeeded(std::string_view utf8Text) {
    if (run_.commandLine.automatic()) {
        accept();
    } else {
        ui::ShowInformation(this, Sjis(utf8Text));
    }
}

void SaveUpdateDialog::Failed(std::string_view cp932Text) {
    if (run_.commandLine.automatic()) {
        run_.endFlag = 1;
        reject();
    } else {
        ui::ShowStop(this, cp932Text);
    }
}

} // namespace kit
