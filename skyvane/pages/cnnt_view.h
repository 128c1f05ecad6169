#pragma once

// CCnntView (template 105), the connection diagram page "接続図表示": a
// read-only text of the wireless network, collected for both bands in one run
// ("検索", or a page switch), and copied to the clipboard only through the
// edit menu's "接続図をｺﾋﾟｰ".

#include "skyvane/forms/diagram_run.h"
#include "skyvane/pages/skyvane_page.h"

#include <memory>

namespace Ui {
class CnntView;
}

namespace skyvane {

class CCnntView : public SkyvanePage {
    Q_OBJECT

public:
    explicit CCnntView(PageHost& host, QWidget* parent = nullptr);
    ~CCnntView() override;

    // "検索": collects both bands with the progress dialog open.
    void Collect();
    // Command 32773: the whole diagram to the clipboard, if there is one.
    void CopyDiagram();

protected:
    void AutoSearch() override { Collect(); }
    void OnResult(const MessageBlock& result) override;

private:
    std::unique_ptr<Ui::CnntView> ui_;
    DiagramRun run_;
};

} // namespace skyvane
