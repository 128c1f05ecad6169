#pragma once

// COptView (template 102), the options page "オプション設定": runs batches over
// the selected rows of its device list - saving device settings to files,
// updating devices from a chosen file (the scenario runner) and firmware
// updates. Handsets go to Cordivo first, one after the other, each waited
// for; access points and stations then go through the shared batch queue, as
// many at once as [PARALLEL] DEVICES says (BatchQueue: the update puts
// stations first, and the restarts are waited for as it describes).

#include "common/settings/shared_settings.h"
#include "skyvane/forms/batch_queue.h"
#include "skyvane/forms/options_form.h"
#include "skyvane/pages/device_list_page.h"

#include <memory>

namespace Ui {
class OptView;
}

namespace skyvane {

class COptView : public DeviceListPage {
    Q_OBJECT

public:
    // `settings`: the FTP server of firmware updates.
    COptView(PageHost& host, const kit::SharedSettings& settings, QWidget* parent = nullptr);
    ~COptView() override;

protected:
    void OnResult(const MessageBlock& result) override;

private:
    void ChooseFile();
    void SaveBatch();
    void UpdateBatch();
    void FirmwareBatch();
    ChosenFile EditFile();
    // Runs a planned batch: its message, or Cordivo for its handsets and then
    // its queued blocks.
    void Run(const OptionsBatch& batch);
    void HandOver(const CordivoHandOver& handset);

    std::unique_ptr<Ui::OptView> ui_;
    kit::SharedSettings settings_;
    ChosenFile lastChosen_; // the file last chosen with "ファイル参照"
    BatchQueue batch_{SaveOrFirmwareFailureStops};
};

} // namespace skyvane
