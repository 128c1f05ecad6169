#pragma once

// The operation settings dialog "ＩＰコードレス動作設定" (template 132). On
// opening it empties MelodyFolder and fetches the operation data file with
// the handset's melodies (kind 5); "着信音ファイル編集" runs the melody file
// editor on a copy and, on "決定", puts its files in MelodyFolder; "更新"
// writes the data file and sends it with the melodies and the end marker.
// The rules are OperationForm's and MelodyEditorForm's; this binds the
// widgets.

#include "cordivo/dialogs/settings_dialog.h"
#include "cordivo/forms/operation_form.h"

#include <memory>

namespace Ui {
class OperationSettingsDialog;
}

namespace kit {

class OperationSettingsDialog : public SettingsDialog {
    Q_OBJECT

public:
    explicit OperationSettingsDialog(CordivoRun& run, QWidget* parent = nullptr);
    ~OperationSettingsDialog() override;

protected:
    bool ShowFetchedData() override;
    bool StoreForUpdate() override;

private:
    OperationControls ReadControls() const;
    void ShowControls(const OperationControls& controls);
    void FillMelodyLists();
    void EditMelodies();
    // "更新": store and write, then send the data file, melodies and marker.
    void UpdateWithMelodies();

    std::unique_ptr<Ui::OperationSettingsDialog> ui_;
    OperationForm form_;
};

} // namespace kit
