#pragma once

// DeviceListCtrl: the device list of Skyvane's pages, a report-style list
// over the DeviceListModel. Rows are selected whole; a header click sorts by
// that column and marks it "△" or "▽"; Ctrl+A selects every row; a plain
// double-click on a selection asks the page to open the device's settings
// screen. Columns outside the page's mask are hidden.

#include "skyvane/forms/device_choice.h"
#include "skyvane/forms/device_list_model.h"

#include <QTreeWidget>

namespace skyvane {

class DeviceListCtrl : public QTreeWidget {
    Q_OBJECT

public:
    explicit DeviceListCtrl(QWidget* parent = nullptr);

    void SetColumnMask(std::uint32_t mask);

    // Fills the list from a search result; false when it had no device.
    bool Fill(const std::vector<DeviceRecord>& devices);
    void Reset();
    void SortByHeader(int column);

    const DeviceListModel& Model() const { return model_; }
    // The selected rows in list order.
    SelectedRows Selection() const;
    // Selects the rows at these positions (list order).
    void SelectRows(const std::vector<int>& positions);
    // Column 8 ("結果") of the first row whose IP text (column 2) is `ip`:
    // "OK", "NG" or empty.
    void SetResult(const std::string& ip, const std::string& result);

Q_SIGNALS:
    // WM_USER+4: a double-click with no modifier on a selection.
    void SettingsScreenRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ShowRows(); // rebuilds the items from the model, keeping the selection
    void ShowHeader();

    DeviceListModel model_;
};

} // namespace skyvane
