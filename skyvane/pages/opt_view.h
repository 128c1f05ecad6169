#pragma once

// COptView (template 102), the options page "オプション設定". It searches and
// lists the devices; the save, update and firmware batches arrive with their
// operations (their buttons stay disabled until then).

#include "skyvane/pages/device_list_page.h"

#include <memory>

namespace Ui {
class OptView;
}

namespace skyvane {

class COptView : public DeviceListPage {
    Q_OBJECT

public:
    explicit COptView(PageHost& host, QWidget* parent = nullptr);
    ~COptView() override;

private:
    std::unique_ptr<Ui::OptView> ui_;
};

} // namespace skyvane
