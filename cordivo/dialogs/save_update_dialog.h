#pragma once

// The save and update dialog "設定内容保存・更新" (template 141). "設定内容保存"
// fetches the handset's five data files and its melodies into its own folder;
// "設定内容更新" brings a saved set-up, chosen with "ﾌｫﾙﾀﾞ参照", onto the handset
// in two phases: it fetches the handset's wireless and mail files, merges the
// saved set-up into them and sends everything. In mode 3 it saves by itself,
// in mode 4 it updates from the folder of the command line's file; both then
// close without a message box and leave the outcome in the end flag.

#include "common/ui/kit_dialog.h"
#include "cordivo/dialogs/cordivo_run.h"
#include "cordivo/forms/handset_folder_save.h"
#include "cordivo/forms/save_update_form.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Ui {
class SaveUpdateDialog;
}

namespace kit {

class SaveUpdateDialog : public ui::KitDialog {
    Q_OBJECT

public:
    SaveUpdateDialog(CordivoRun& run, QWidget* parent = nullptr);
    ~SaveUpdateDialog() override;

protected:
    bool event(QEvent* event) override;

private:
    enum class Phase { Idle, Fetching, Sending };

    void AutomaticStart();
    void Save();
    void ChooseFolder();
    bool TakeFolder(std::string_view cp932Folder);
    void Update();
    void OnResult(const LinkResult& result);
    void OnSaved(const LinkResult& result);
    void OnFetched(const LinkResult& result);
    void OnSent(const LinkResult& result);
    void Post(std::string_view utf8Text, const LinkRequest& request);
    // The transfer has ended: the dialog can be used again.
    void Settle();
    // Success: a box in the interactive modes, the dialog closes in the others.
    void Succeeded(std::string_view utf8Text);
    // Failure: a box in the interactive modes, the end flag and closing in the
    // others.
    void Failed(std::string_view cp932Text);

    std::unique_ptr<Ui::SaveUpdateDialog> ui_;
    CordivoRun& run_;
    Phase phase_ = Phase::Idle;
    std::optional<SavedSetup> setup_;       // the folder chosen for an update
    std::vector<TransferEntry> fetched_;    // phase 1: the handset's own files
    std::optional<HandsetFolderSave> save_; // while a save runs
};

} // namespace kit
