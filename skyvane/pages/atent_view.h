#pragma once

// CAtEntView (template 106), the automatic registration page "自動登録". It
// searches and lists the devices; automatic registration and ACL addition
// arrive with their operations (their buttons stay disabled until then).

#include "skyvane/pages/device_list_page.h"

#include <memory>

namespace Ui {
class AtEntView;
}

namespace skyvane {

class CAtEntView : public DeviceListPage {
    Q_OBJECT

public:
    explicit CAtEntView(PageHost& host, QWidget* parent = nullptr);
    ~CAtEntView() override;

private:
    std::unique_ptr<Ui::AtEntView> ui_;
};

} // namespace skyvane
