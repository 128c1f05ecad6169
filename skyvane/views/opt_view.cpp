/*
 * Shows the devices a discovery search finds. The constructor disables the four batch buttons and
 * wires the search button to Search, which starts a search through the host. Each result block the
 * page receives is handed, together with the device list, to HandleSearchResult.
 */
#include "skyvane/views/opt_view.h"

#include "skyvane/app/device_search.h"
#include "ui_opt_view.h"

namespace skyvane {

COptView::COptView(PageHost& host, QWidget* parent)
    : SkyvanePage(host, parent), ui_(std::make_unique<Ui::OptView>()) {
    ui_->setupUi(this);
    ui_->id1001->SetColumnMask(kDefaultColumnMask);
    // The batch buttons start disabled and nothing in this file enables them.
    for (QPushButton* batch : {ui_->id1008, ui_->id1005, ui_->id1004, ui_->id1002})
        batch->setEnabled(false);
    SetDefaultButton(ui_->id1003);
    connect(ui_->id1003, &QPushButton::clicked, this, &COptView::Search);
}

COptView::~COptView() = default;

DeviceListCtrl& COptView::List() {
    return *ui_->id1001;
}

void COptView::Search() {
    SetDefaultButton(ui_->id1003);
    ui_->id1001->setFocus();
    StartDeviceSearch(Host());
}

void COptView::OnResult(const MessageBlock& result) {
    HandleSearchResult(*this, Host(), *ui_->id1001, result);
}

} // namespace skyvane
