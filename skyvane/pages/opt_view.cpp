#include "skyvane/pages/opt_view.h"

#include "skyvane/pages/device_list_ctrl.h"
#include "ui_opt_view.h"

namespace skyvane {

COptView::COptView(PageHost& host, QWidget* parent)
    : DeviceListPage(host, parent), ui_(std::make_unique<Ui::OptView>()) {
    ui_->setupUi(this);
    for (QPushButton* batch : {ui_->id1008, ui_->id1005, ui_->id1004, ui_->id1002})
        batch->setEnabled(false);
    SetUpDeviceList(*ui_->id1001, *ui_->id1003, kDefaultColumnMask);
}

COptView::~COptView() = default;

} // namespace skyvane
