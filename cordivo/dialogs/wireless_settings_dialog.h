#pragma once

// The wireless settings dialog "無線設置データ設定" (template 130): the
// handset's 20 connection profiles, data rate, scan channels and information
// port, and the import of an access point's SSID and key from its settings
// save file. It fetches the wireless data file on opening and sends it back
// on "更新" (kind 3). The rules are WirelessForm's; this binds the widgets.

#include "cordivo/dialogs/settings_dialog.h"
#include "cordivo/forms/wireless_form.h"

#include <memory>
#include <optional>

namespace Ui {
class WirelessSettingsDialog;
}

namespace kit {

class WirelessSettingsDialog : public SettingsDialog {
    Q_OBJECT

public:
    explicit WirelessSettingsDialog(CordivoRun& run, QWidget* parent = nullptr);
    ~WirelessSettingsDialog() override;

protected:
    bool ShowFetchedData() override;
    bool StoreForUpdate() override;

private:
    int SelectedProfile() const;
    void ShowProfile(int index);
    void FillProfileList();
    void LockKey();
    void LockAddresses();
    bool StoreShownProfile();
    void Register();
    void Delete();
    void ChooseSaveFile();
    void Convert();

    std::unique_ptr<Ui::WirelessSettingsDialog> ui_;
    WirelessForm form_;
    std::optional<WirelessImport> import_;
};

} // namespace kit
