#include "skyvane/pages/atent_view.h"

#include "skyvane/forms/page_messages.h"
#include "skyvane/forms/registration_form.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "ui_atent_view.h"

namespace skyvane {

CAtEntView::CAtEntView(PageHost& host, QWidget* parent)
    : DeviceListPage(host, parent), ui_(std::make_unique<Ui::AtEntView>()) {
    ui_->setupUi(this);
    SetUpDeviceList(*ui_->id1035, *ui_->id1036, kDefaultColumnMask);
    connect(ui_->id1034, &QPushButton::clicked, this, &CAtEntView::AutoRegister);
    connect(ui_->id1037, &QPushButton::clicked, this, &CAtEntView::AddAcl);
}

CAtEntView::~CAtEntView() = default;

void CAtEntView::AutoRegister() {
    StartBatch(ui_->id1034, AutoRegisterFailureStops, QueueAutoRegister, msg::kAutoRegistering);
}

void CAtEntView::AddAcl() {
    StartBatch(ui_->id1037, AclFailureStops, QueueAclAddition, msg::kAddingAcl);
}

void CAtEntView::StartBatch(QPushButton* button, BatchStopRule stopRule,
                            int (*queue)(const SelectedRows&, BatchQueue&), int progress) {
    SetDefaultButton(button);
    List().setFocus();
    batch_.emplace(std::move(stopRule));
    if (const int message = queue(List().Selection(), *batch_)) {
        ShowStopMessage(message);
        return;
    }
    Host().OpenProgress(SkyvaneStrings().Text(progress));
    Post(batch_->Start());
}

void CAtEntView::Post(std::vector<BatchPost> posts) {
    for (BatchPost& post : posts) {
        List().SetResult(post.row.ip, {});
        Host().PostRequest(std::move(post.block));
    }
}

void CAtEntView::OnResult(const MessageBlock& result) {
    if (result.code == code::ResultOf(code::kStartAutoRegister) ||
        result.code == code::ResultOf(code::kStartAclAdd)) {
        OnBatchResult(result);
        return;
    }
    OnSearchResult(result);
}

void CAtEntView::OnBatchResult(const MessageBlock& result) {
    if (!batch_)
        return;
    BatchStep step = batch_->OnResult(result);
    if (step.mark)
        List().SetResult(step.mark->ip, step.ok ? "OK" : "NG");
    switch (step.outcome) {
    case BatchStep::Outcome::Continue:
        Post(std::move(step.posts));
        break;
    case BatchStep::Outcome::Finished:
        Host().CloseProgress();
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
