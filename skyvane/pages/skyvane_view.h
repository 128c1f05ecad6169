#pragma once

// CSkyvaneView (template 101), the main settings page "各種設定": finds the
// devices and goes on from the selected one to its web page, to Cordivo (for
// a handset) or to the IP address change page.

#include "skyvane/pages/device_list_page.h"

#include <memory>

namespace Ui {
class SkyvaneView;
}

namespace skyvane {

class CSkyvaneView : public DeviceListPage {
    Q_OBJECT

public:
    explicit CSkyvaneView(PageHost& host, QWidget* parent = nullptr);
    ~CSkyvaneView() override;

    void OpenSettingsScreen();
    void ChangeIpAddress();

private:
    std::unique_ptr<Ui::SkyvaneView> ui_;
};

} // namespace skyvane
