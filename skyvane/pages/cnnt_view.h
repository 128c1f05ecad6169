#pragma once

// CCnntView (template 105), the connection diagram page "接続図表示": a
// read-only text of the wireless network. Collecting the diagram arrives with
// its operation; until then "検索" stays disabled and a page switch starts
// nothing here.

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

protected:
    void OnResult(const MessageBlock&) override {}

private:
    std::unique_ptr<Ui::CnntView> ui_;
};

} // namespace skyvane
