#include "skyvane/pages/opt_view.h"

#include "common/qt/qt_text.h"
#include "common/ui/modal.h"
#include "common/ui/sibling_process.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "ui_opt_view.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QValidator>

namespace skyvane {
namespace {

// Edit 1007 takes no typed blank, control character or DEL, and no more than
// 32 bytes. Only what the user types is held back: a name the page puts in is
// shown whole, and the name rule decides about it.
class FileNameValidator : public QValidator {
public:
    explicit FileNameValidator(QLineEdit& edit)
        : QValidator(&edit), edit_(edit), shownBytes_(Bytes(edit.text())) {
        connect(&edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { shownBytes_ = Bytes(text); });
    }

    State validate(QString& input, int& /*position*/) const override {
        // setText() clears the modified flag before it validates.
        if (!edit_.isModified())
            return Acceptable;
        for (const char32_t c : input.toUcs4()) {
            if (IsRefusedOptionCharacter(c))
                return Invalid;
        }
        const int bytes = Bytes(input);
        return bytes <= kOptionFileNameLimit || bytes <= shownBytes_ ? Acceptable : Invalid;
    }

private:
    static int Bytes(const QString& text) { return static_cast<int>(kit::ToCp932(text).size()); }

    const QLineEdit& edit_;
    int shownBytes_; // the text before the change being validated
};

} // namespace

COptView::COptView(PageHost& host, const kit::SharedSettings& settings, QWidget* parent)
    : DeviceListPage(host, parent), ui_(std::make_unique<Ui::OptView>()), settings_(settings) {
    ui_->setupUi(this);
    ui_->id1006->setBuddy(ui_->id1007);
    ui_->id1007->setValidator(new FileNameValidator(*ui_->id1007));
    SetUpDeviceList(*ui_->id1001, *ui_->id1003, kDefaultColumnMask);
    connect(ui_->id1008, &QPushButton::clicked, this, &COptView::ChooseFile);
    connect(ui_->id1005, &QPushButton::clicked, this, &COptView::SaveBatch);
    connect(ui_->id1004, &QPushButton::clicked, this, &COptView::UpdateBatch);
    connect(ui_->id1002, &QPushButton::clicked, this, &COptView::FirmwareBatch);
}

COptView::~COptView() = default;

void COptView::ChooseFile() {
    QFileDialog chooser(this, QString(), kit::ToQString(Host().ProgramDirectory()),
                        QString::fromUtf8("ｼﾅﾘｵﾌｧｲﾙ (*.txt);;IPCL設定ﾌｧｲﾙ (*.ini);;"
                                          "ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙ (*.img);;ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙ (*.ipc)"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    if (kit::ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString path = chooser.selectedFiles().front();
    const QString name = QFileInfo(path).fileName();
    const std::string cp932Name = kit::ToCp932(name);
    // A character CP932 cannot hold would come back as "?".
    if (kit::ToQString(cp932Name) != name || !IsValidOptionFileName(cp932Name)) {
        ShowStopMessage(msg::kBadFileName);
        return;
    }
    lastChosen_ = {cp932Name, kit::ToCp932(path)};
    ui_->id1007->setText(name);
}

ChosenFile COptView::EditFile() {
    return FileOfEdit(kit::ToCp932(ui_->id1007->text()), lastChosen_, Host().ProgramDirectory());
}

void COptView::SaveBatch() {
    batch_ = BatchQueue(SaveOrFirmwareFailureStops);
    FocusList();
    Run(PlanSaveBatch(List().Selection(), batch_));
}

void COptView::UpdateBatch() {
    batch_ = BatchQueue(UpdateFailureStops);
    FocusList();
    Run(PlanUpdateBatch(List().Selection(), EditFile(), batch_));
}

void COptView::FirmwareBatch() {
    batch_ = BatchQueue(SaveOrFirmwareFailureStops);
    FocusList();
    Run(PlanFirmwareBatch(List().Selection(), EditFile(), settings_, batch_));
}

void COptView::Run(const OptionsBatch& batch) {
    if (batch.message != 0) {
        ShowStopMessage(batch.message);
        return;
    }
    for (const CordivoHandOver& handset : batch.handsets)
        HandOver(handset);
    if (batch.progressText != 0) {
        Host().OpenProgress(SkyvaneStrings().Text(batch.progressText));
        Post(batch_.Start());
    }
}

// Cordivo shows its own progress; the page waits until it has ended.
void COptView::HandOver(const CordivoHandOver& handset) {
    List().SetResult(handset.ip, {});
    const auto exitCode =
        kit::ui::RunSiblingAndWait(Host().ProgramDirectory(), "Cordivo", handset.arguments);
    List().SetResult(handset.ip, exitCode && *exitCode >= 0 ? "OK" : "NG");
}

void COptView::Post(std::vector<BatchPost> posts) {
    for (BatchPost& post : posts) {
        List().SetResult(post.row.ip, {});
        Host().PostRequest(std::move(post.block));
    }
}

void COptView::OnResult(const MessageBlock& result) {
    if (result.code == code::ResultOf(code::kStartSaveSettings) ||
        result.code == code::ResultOf(code::kStartRestoreSettings) ||
        result.code == code::ResultOf(code::kStartFirmware)) {
        OnBatchResult(result);
        return;
    }
    OnSearchResult(result);
}

void COptView::OnBatchResult(const MessageBlock& result) {
    BatchStep step = batch_.OnResult(result);
    if (step.mark)
        List().SetResult(step.mark->ip, step.ok ? "OK" : "NG");
    switch (step.outcome) {
    case BatchStep::Outcome::Continue:
        Post(std::move(step.posts));
        break;
    case BatchStep::Outcome::Finished:
        Host().CloseProgress();
        List().setFocus();
        break;
    case BatchStep::Outcome::Stopped:
        Host().CloseProgress();
        ShowStopMessage(step.messageId);
        break;
    case BatchStep::Outcome::Ignored:
        break;
    }
}

} // namespace skyvane
