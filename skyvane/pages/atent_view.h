#pragma once

// CAtEntView (template 106), the automatic registration page "自動登録". It
// searches and lists the devices; "自動登録" registers a device with the
// selected access point, "ＡＣＬ自動追加" adds the selected handset's or
// station's MAC to every selected dual-band access point through the shared
// batch queue, as many at once as [PARALLEL] DEVICES says, each row's "結果"
// showing how it went.

#include "skyvane/forms/batch_queue.h"
#include "skyvane/forms/device_choice.h"
#include "skyvane/pages/device_list_page.h"

#include <memory>
#include <optional>

namespace Ui {
class AtEntView;
}

namespace skyvane {

class CAtEntView : public DeviceListPage {
    Q_OBJECT

public:
    explicit CAtEntView(PageHost& host, QWidget* parent = nullptr);
    ~CAtEntView() override;

    void AutoRegister(); // 1034
    void AddAcl();       // 1037

protected:
    void OnResult(const MessageBlock& result) override;

private:
    // Queues the batch with `queue` (a message refuses the selection), then
    // opens the progress dialog with `progress` and posts the first requests.
    void StartBatch(QPushButton* button, BatchQueue batch,
                    int (*queue)(const SelectedRows&, BatchQueue&), int progress);

    std::unique_ptr<Ui::AtEntView> ui_;
    std::optional<BatchQueue> batch_;
};

} // namespace skyvane
