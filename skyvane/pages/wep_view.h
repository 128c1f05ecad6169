#pragma once

// CWepView (template 103), the encryption-type page "暗号タイプ設定". It
// searches and lists the devices; setting the type and key in a batch arrives
// with its operation (the batch buttons and the key edit menu stay disabled
// until then).

#include "skyvane/pages/device_list_page.h"

#include <memory>

namespace Ui {
class WepView;
}

namespace skyvane {

class CWepView : public DeviceListPage {
    Q_OBJECT

public:
    explicit CWepView(PageHost& host, QWidget* parent = nullptr);
    ~CWepView() override;

private:
    std::unique_ptr<Ui::WepView> ui_;
};

} // namespace skyvane
