#pragma once

// CSkyvaneView (template 101), the main settings page "各種設定": finds the
// devices and goes on from the selected one to its web page, to Cordivo (for
// a handset) or to the IP address change page. "現場レポート" asks for a file,
// collects the connection diagram of both bands and writes the site report.

#include "skyvane/forms/diagram_run.h"
#include "skyvane/pages/device_list_page.h"

#include <filesystem>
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
    void MakeSiteReport();

protected:
    void OnResult(const MessageBlock& result) override;

private:
    void WriteSiteReport();

    std::unique_ptr<Ui::SkyvaneView> ui_;
    DiagramRun report_;
    std::filesystem::path reportFile_;
};

} // namespace skyvane
