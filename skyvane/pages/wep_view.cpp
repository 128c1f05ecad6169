#include "skyvane/pages/wep_view.h"

#include "skyvane/pages/device_list_ctrl.h"
#include "ui_wep_view.h"

namespace skyvane {

CWepView::CWepView(PageHost& host, QWidget* parent)
    : DeviceListPage(host, parent), ui_(std::make_unique<Ui::WepView>()) {
    ui_->setupUi(this);
    for (const char* type :
         {"無効", "WEP64bit(16進数10桁)", "WEP128bit(16進数26桁)", "WEP152bit(16進数32桁)",
          "AES-OCB(16進数32桁)", "AES-CCM(ASCII文字8～63桁)", "TKIP(WPA-PSK)(ASCII文字8～63桁)"}) {
        ui_->id1025->addItem(QString::fromUtf8(type));
    }
    ui_->id1006->setChecked(true);
    ui_->id1011->setEnabled(false);
    ui_->id1015->setEnabled(false);
    SetUpDeviceList(*ui_->id1014, *ui_->id1012, kDefaultColumnMask);
}

CWepView::~CWepView() = default;

} // namespace skyvane
