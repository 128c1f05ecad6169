#pragma once

// Cordivo's about box (template 100): the program's name and version and an
// OK button.

#include "common/ui/kit_dialog.h"

#include <memory>

namespace Ui {
class CordivoAboutDialog;
}

namespace kit {

class CordivoAboutDialog : public ui::KitDialog {
    Q_OBJECT

public:
    explicit CordivoAboutDialog(QWidget* parent = nullptr);
    ~CordivoAboutDialog() override;

private:
    std::unique_ptr<Ui::CordivoAboutDialog> ui_;
};

} // namespace kit
