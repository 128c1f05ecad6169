#pragma once

// The melody file editor "着信メロディファイル編集" (template 138): the files
// of the work list with their sizes, and "ﾌｧｲﾙ追加", "ﾌｧｲﾙ削除" and "ﾌｧｲﾙ名変更"
// on the copies in MelodyWorkFolder. "決定" closes with Accepted and "ｷｬﾝｾﾙ"
// with Rejected; the operation settings dialog opens the editor's form
// beforehand and applies it on "決定". Enter and Escape do nothing.

#include "common/ui/kit_dialog.h"
#include "cordivo/forms/melody_editor_form.h"

#include <memory>
#include <optional>
#include <filesystem>

namespace Ui {
class MelodyEditorDialog;
}

namespace kit {

class MelodyEditorDialog : public ui::KitDialog {
    Q_OBJECT

public:
    // `form` has been opened; `programFolder` is where the file dialog of
    // "ﾌｧｲﾙ追加" starts.
    MelodyEditorDialog(MelodyEditorForm& form, std::filesystem::path programFolder,
                       QWidget* parent = nullptr);
    ~MelodyEditorDialog() override;

private:
    void FillList();
    std::optional<int> SelectedRow() const;
    void AddFile();
    void DeleteFile();
    void RenameFile();

    std::unique_ptr<Ui::MelodyEditorDialog> ui_;
    MelodyEditorForm& form_;
    std::filesystem::path programFolder_;
};

} // namespace kit
