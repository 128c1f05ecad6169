/*
 * Runs the options page. It has a file name edit that refuses certain typed characters, a chooser
 * that accepts only files whose CP932 name passes the option-name rule, and three batch buttons.
 * Each button replaces batch_ with a fresh BatchQueue that has the matching failure rule and the
 * host's width, then plans the batch from the list selection. Run either shows the plan's message,
 * or hands the handsets to Cordivo one at a time before starting the queued blocks under the
 * progress dialog. While the batch expects a result it receives it; any other result goes to the
 * device search.
 */
#include "skyvane/pages/opt_view.h"

#include "common/platform/path_text.h"
#include "common/qt/qt_text.h"
#include "common/ui/modal.h"
#include "common/ui/sibling_process.h"
#include "common/ui/typing_limit.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "ui_opt_view.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <algorithm>

namespace skyvane {
namespace {

// Edit 1007 drops a typed character of code 32 or less or 127. Of those only
// the blank would be typed into the edit; the keys without printable text
// (Tab, Enter, Backspace) keep their work.
class RefusedCharacterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<const QKeyEvent*>(event)->text();
            // A key press can carry several characters, and a single refused one drops the whole
            // press.
            const bool refused = std::any_of(text.begin(), text.end(), [](QChar c) {
                return c.isPrint() && IsRefusedOptionCharacter(c.unicode());
            });
            if (refused)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

COptView::COptView(PageHost& host, const kit::SharedSettings& settings, QWidget* parent)
    : DeviceListPage(host, parent), ui_(std::make_unique<Ui::OptView>()), settings_(settings) {
    ui_->setupUi(this);
    ui_->fileNameLabel->setBuddy(ui_->fileNameEdit);
    kit::ui::LimitTyping(*ui_->fileNameEdit, kOptionFileNameLimit);
    // The filter is parented to the edit, so it is deleted together with the edit.
    ui_->fileNameEdit->installEventFilter(new RefusedCharacterFilter(ui_->fileNameEdit));
    SetUpDeviceList(*ui_->deviceList, *ui_->searchButton, kDefaultColumnMask);
    connect(ui_->browseButton, &QPushButton::clicked, this, &COptView::ChooseFile);
    connect(ui_->saveButton, &QPushButton::clicked, this, &COptView::SaveBatch);
    connect(ui_->updateButton, &QPushButton::clicked, this, &COptView::UpdateBatch);
    connect(ui_->firmwareUpdateButton, &QPushButton::clicked, this, &COptView::FirmwareBatch);
}

COptView::~COptView() = default;

void COptView::ChooseFile() {
    QFileDialog chooser(this, QString(), kit::ToQString(Host().ProgramDirectory()),
                        QString::fromUtf8("ｼﾅﾘｵﾌｧｲﾙ (*.txt);;IPCL設定ﾌｧｲﾙ (*.ini);;"
                                          "ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙ (*.img);;ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙ (*.ipc)"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancelling, or an empty selection, leaves both the edit and lastChosen_ unchanged.
    if (kit::ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const std::filesystem::path path = kit::ToPath(chooser.selectedFiles().front());
    // The name goes to the devices and must pass the page's rule; the folder
    // it lies in may have any name.
    const auto cp932Name = kit::Cp932FileName(path);
    if (!cp932Name || !IsValidOptionFileName(*cp932Name)) {
        ShowStopMessage(msg::kBadFileName);
        return;
    }
    lastChosen_ = {*cp932Name, path};
    ui_->fileNameEdit->setText(kit::ToQString(*cp932Name));
}

ChosenFile COptView::EditFile() {
    // The edit may have been typed over since the last choice, so FileOfEdit receives both the
    // typed name and the last chosen file, along with the program directory.
    return FileOfEdit(kit::ToCp932(ui_->fileNameEdit->text()), lastChosen_,
                      Host().ProgramDirectory());
}

void COptView::SaveBatch() {
    // A new queue for each press discards whatever the previous batch left behind; save and
    // firmware batches share one failure rule, and the update uses another.
    batch_ = BatchQueue(SaveOrFirmwareFailureStops, Host().BatchWidth());
    // The focus and default button move before any message appears or Cordivo runs.
    FocusList();
    Run(PlanSaveBatch(List().Selection(), batch_));
}

void COptView::UpdateBatch() {
    batch_ = BatchQueue(UpdateFailureStops, Host().BatchWidth());
    FocusList();
    Run(PlanUpdateBatch(List().Selection(), EditFile(), Host().ProgramDirectory(), batch_));
}

void COptView::FirmwareBatch() {
    batch_ = BatchQueue(SaveOrFirmwareFailureStops, Host().BatchWidth());
    FocusList();
    Run(PlanFirmwareBatch(List().Selection(), EditFile(), settings_, batch_));
}

void COptView::Run(const OptionsBatch& batch) {
    // A non-zero message means the plan refused the batch, so nothing is handed over or posted.
    if (batch.message != 0) {
        ShowStopMessage(batch.message);
        return;
    }
    // Handsets run before any queued block, each one waited for in turn.
    for (const CordivoHandOver& handset : batch.handsets)
        HandOver(handset);
    // A zero progressText leaves the dialog closed and the queue unstarted, so the batch ends with
    // its handsets alone.
    if (batch.progressText != 0) {
        Host().OpenProgress(SkyvaneStrings().Text(batch.progressText));
        // Start gives the first requests to post; the later ones come from the steps that OnResult
        // applies.
        PostBatch(batch_.Start());
    }
}

// Cordivo shows its own progress; the page waits until it has ended.
void COptView::HandOver(const CordivoHandOver& handset) {
    // The row's old result is cleared before Cordivo starts, so an earlier OK or NG is not shown
    // during the run.
    List().SetResult(handset.ip, {});
    const kit::ProgramEnd end =
        kit::ui::RunSiblingAndWait(Host().ProgramDirectory(), "Cordivo", handset.arguments);
    List().SetResult(handset.ip, CordivoHandOverSucceeded(end) ? "OK" : "NG");
}

void COptView::OnResult(const MessageBlock& result) {
    // The batch gets first claim on every result it expects; anything else is tried as a search
    // result, and a false return from that is ignored.
    if (batch_.Expects(result)) {
        ApplyBatchStep(batch_.OnResult(result));
        return;
    }
    OnSearchResult(result);
}

} // namespace skyvane
