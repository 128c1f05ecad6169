/*
 * Runs the automatic registration page. The device list and search come from DeviceListPage, and
 * each of the two buttons starts a batch through StartBatch. OnResult hands results to the batch
 * and everything else to search handling. Only one batch is held at a time; starting one replaces
 * the previous one.
 */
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
    SetUpDeviceList(*ui_->deviceList, *ui_->searchButton, kDefaultColumnMask);
    connect(ui_->autoRegisterButton, &QPushButton::clicked, this, &CAtEntView::AutoRegister);
    connect(ui_->aclAutoAddButton, &QPushButton::clicked, this, &CAtEntView::AddAcl);
}

CAtEntView::~CAtEntView() = default;

// Automatic registration is one request; an ACL batch runs as many access
// points at once as the other batches.
void CAtEntView::AutoRegister() {
    StartBatch(ui_->autoRegisterButton, BatchQueue(AutoRegisterFailureStops), QueueAutoRegister,
               msg::kAutoRegistering);
}

void CAtEntView::AddAcl() {
    StartBatch(ui_->aclAutoAddButton, BatchQueue(AclFailureStops, Host().BatchWidth()),
               QueueAclAddition, msg::kAddingAcl);
}

void CAtEntView::StartBatch(QPushButton* button, BatchQueue batch,
                            int (*queue)(const SelectedRows&, BatchQueue&), int progress) {
    SetDefaultButton(button);
    List().setFocus();
    batch_.emplace(std::move(batch));
    // A nonzero return is a message id that refuses the selection; in that case the progress
    // dialog is never opened and nothing is posted.
    if (const int message = queue(List().Selection(), *batch_)) {
        ShowStopMessage(message);
        return;
    }
    Host().OpenProgress(SkyvaneStrings().Text(progress));
    PostBatch(batch_->Start());
}

void CAtEntView::OnResult(const MessageBlock& result) {
    // Results the batch does not expect, such as a search's, fall through.
    if (batch_ && batch_->Expects(result)) {
        ApplyBatchStep(batch_->OnResult(result));
        return;
    }
    OnSearchResult(result);
}

} // namespace skyvane
