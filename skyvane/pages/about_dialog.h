#pragma once

// The version dialog (template 100 "ﾊﾞｰｼﾞｮﾝ情報"): bitmap 137, the program's
// version and OK, which Enter presses as in a Windows dialog.

#include "common/ui/kit_dialog.h"

#include <memory>

namespace Ui {
class AboutDialog;
}

namespace skyvane {

class AboutDialog : public kit::ui::KitDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

private:
    std::unique_ptr<Ui::AboutDialog> ui_;
};

} // namespace skyvane
