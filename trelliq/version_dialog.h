#pragma once

// The version dialog (template 100): bitmap 134, the program's version and OK.

#include "common/ui/kit_dialog.h"

#include <memory>

namespace Ui {
class VersionDialog;
}

namespace trelliq {

class VersionDialog : public kit::ui::KitDialog {
    Q_OBJECT

public:
    explicit VersionDialog(QWidget* parent = nullptr);
    ~VersionDialog() override;

private:
    std::unique_ptr<Ui::VersionDialog> ui_;
};

} // namespace trelliq
