#pragma once

// The save and update dialog "設定内容保存・更新" (template 141). "設定内容保存"
// fetches the handset's five data files and its melodies into its own folder;
// "設定内容更新" brings a saved set-up, chosen with "ﾌｫﾙﾀﾞ参照", onto the handset
// in two phases: it fetches the handset's wireless and mail files (the
// settings-dialog exchange's fetch), merges the saved set-up into them and
// sends everything. In mode 3 it saves by itself, in mode 4 it updates from
// the folder of the command line's file; both then close without a message
// box and leave the outcome in the end flag. Unlike the other settings
// dialogs it fetches nothing on opening and stays open after a failed fetch.

#include "cordivo/dialogs/settings_dialog.h"
#include "cordivo/forms/handset_folder_save.h"
#include "cordivo/forms/save_update_form.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace Ui {
class SaveUpdateDialog;
}

namespace kit {

class SaveUpdateDialog : public SettingsDialog {
    Q_OBJECT

public:
    explicit SaveUpdateDialog(CordivoRun& run, QWidget* parent = nullptr);
    ~SaveUpdateDialog() override;

    // Refused while a save runs, like while any transfer runs.
    void reject() override;

protected:
    // Mode 3 saves, mode 4 updates; the interactive modes wait for the user.
    void Start() override;
    void OnResult(const LinkResult& result) override;
    // The processing box stays up from the fetch of an update to the end of
    // its send.
    bool WorkGoesOnAfter(const LinkResult& result) const override;
    // Phase 1 has fetched: read the saved set-up and the fetched files and
    // merge them.
    bool ShowFetchedData() override;
    // Write the merge into the fetched files (string 105 when that fails).
    bool StoreForUpdate() override;

private:
    enum class Phase { Idle, Fetching, Sending };

    void Save();
    void ChooseFolder();
    bool TakeFolder(const std::filesystem::path& folder);
    void StartUpdate();
    void OnSaved(const LinkResult& result);
    void OnFetched(const LinkResult& result);
    void OnSent(const LinkResult& result);
    // Success: a box in the interactive modes; the dialog closes in the others.
    // Either closes the processing box first.
    void Succeeded(std::string_view utf8Text);
    // Failure: a box in the interactive modes; the end flag and closing in the
    // others.
    void Failed(std::string cp932Text);

    std::unique_ptr<Ui::SaveUpdateDialog> ui_;
    Phase phase_ = Phase::Idle;
    std::optional<SavedSetup> setup_;       // the folder chosen for an update
    std::optional<MergedSetup> merged_;     // between phase 1 and phase 2
    std::optional<HandsetFolderSave> save_; // while a save runs
};

} // namespace kit
