#pragma once

// The melody editor's rename box "ファイル名の変更" (template 149): the old name
// (read-only) and the new one. "OK" closes with Accepted when the new name is
// the old one or passes the rename check (CheckRename); otherwise it shows
// "着信メロディファイル名が不正です" and keeps the focus on the new name.

#include "common/ui/kit_dialog.h"

#include <memory>
#include <string>

namespace Ui {
class MelodyRenameDialog;
}

namespace kit {

class MelodyRenameDialog : public ui::KitDialog {
    Q_OBJECT

public:
    explicit MelodyRenameDialog(const std::string& oldName, QWidget* parent = nullptr);
    ~MelodyRenameDialog() override;

    // The new name (CP932), once accepted.
    const std::string& newName() const { return newName_; }

private:
    void Confirm();

    std::unique_ptr<Ui::MelodyRenameDialog> ui_;
    std::string oldName_;
    std::string newName_;
};

} // namespace kit
