/*
 * Device-search page: its search button starts the shared search, and search results fill the list
 * through the shared handler, while two other controls start disabled.
 */
#include "skyvane/app/atent_view.h"

#include "skyvane/app/device_search.h"
#include "ui_atent_view.h"

namespace skyvane {

CAtEntView::CAtEntView(PageHost& host, QWidget* parent)
    : SkyvanePage(host, parent), ui_(std::make_unique<Ui::AtEntView>()) {
    ui_->setupUi(this);
    ui_->id1035->SetColumnMask(kDefaultColumnMask);
    ui_->id1037->setEnabled(false);
    ui_->id1034->setEnabled(false);
    SetDefaultButton(ui_->id1036);
    connect(ui_->id1036, &QPushButton::clicked, this, &CAtEntView::Search);
}

CAtEntView::~CAtEntView() = default;

DeviceListCtrl& CAtEntView::List() {
    return *ui_->id1035;
}

void CAtEntView::Search() {
    SetDefaultButton(ui_->id1036);
    ui_->id1035->setFocus();
    StartDeviceSearch(Host());
}

void CAtEntView::OnResult(const MessageBlock& result) {
    // The handler's false return for a result that is not a search result is ignored here.
    HandleSearchResult(*this, Host(), *ui_->id1035, result);
}

} // namespace skyvane
