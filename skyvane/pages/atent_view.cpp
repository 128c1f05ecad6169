#include "skyvane/pages/atent_view.h"

#include "skyvane/pages/device_list_ctrl.h"
#include "ui_atent_view.h"

namespace skyvane {

CAtEntView::CAtEntView(PageHost& host, QWidget* parent)
    : DeviceListPage(host, parent), ui_(std::make_unique<Ui::AtEntView>()) {
    ui_->setupUi(this);
    ui_->id1037->setEnabled(false);
    ui_->id1034->setEnabled(false);
    SetUpDeviceList(*ui_->id1035, *ui_->id1036, kDefaultColumnMask);
}

CAtEntView::~CAtEntView() = default;

} // namespace skyvane
