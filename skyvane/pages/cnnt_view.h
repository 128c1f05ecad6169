#pragma once

// CCnntView (template 105), the connection diagram page "接続図表示": a
// read-only text of the wireless network, collected for both bands in one run
// ("検索", or a page switch), and copied to the clipboard only through the
// edit menu's "接続図をｺﾋﾟｰ". "図を保存" draws the shown diagram into an SVG,
// PNG or PDF file.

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
    // "図を保存": asks for a file and writes the diagram's picture to it, in the
    // format its extension (or the chosen file type) names.
    void SavePicture();

protected:
    void AutoSearch() override { Collect(); }
    void OnResult(const MessageBlock& result) override;

private:
    std::unique_ptr<Ui::CnntView> ui_;
    DiagramRun run_;
    std::vector<DiagramBand> shownBands_; // what the shown diagram was built from
};

} // namespace skyvane
