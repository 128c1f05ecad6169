#pragma once

// CAtEntView (template 106), the automatic registration page "自動登録". It
// searches and lists the devices; automatic registration and ACL addition
// arrive with their operations (their buttons stay disabled until then).

#include "skyvane/app/skyvane_page.h"

#include <memory>

namespace Ui {
class AtEntView;
}

namespace skyvane {

class DeviceListCtrl;

class CAtEntView : public SkyvanePage {
    Q_OBJECT

public:
    explicit CAtEntView(PageHost& host, QWidget* parent = nullptr);
    ~CAtEntView() override;

    DeviceListCtrl& List();
    void Search();

protected:
    void AutoSearch() override { Search(); }
    void OnResult(const MessageBlock& result) override;

private:
    std::unique_ptr<Ui::AtEntView> ui_;
};

} // namespace skyvane
