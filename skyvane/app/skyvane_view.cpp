/*
 * Main page: the search button runs the shared device search, and the settings and IP-change
 * buttons act on the list's selection. Each first makes the search button the default again and
 * focuses the list; refusals and failures show a stop message by id.
 */
#include "skyvane/app/skyvane_view.h"

#include "common/ui/sibling_process.h"
#include "skyvane/app/core/page_messages.h"
#include "skyvane/app/device_search.h"
#include "skyvane/app/url_opener.h"
#include "ui_skyvane_view.h"

namespace skyvane {

CSkyvaneView::CSkyvaneView(PageHost& host, QWidget* parent)
    : SkyvanePage(host, parent), ui_(std::make_unique<Ui::SkyvaneView>()) {
    ui_->setupUi(this);
    ui_->id1001->SetColumnMask(kMainPageColumnMask);
    SetDefaultButton(ui_->id1003);
    connect(ui_->id1003, &QPushButton::clicked, this, &CSkyvaneView::Search);
    connect(ui_->id1010, &QPushButton::clicked, this, &CSkyvaneView::OpenSettingsScreen);
    connect(ui_->id1009, &QPushButton::clicked, this, &CSkyvaneView::ChangeIpAddress);
    // The list's own request opens the same settings screen as the button does.
    connect(ui_->id1001, &DeviceListCtrl::SettingsScreenRequested, this,
            &CSkyvaneView::OpenSettingsScreen);
}

CSkyvaneView::~CSkyvaneView() = default;

DeviceListCtrl& CSkyvaneView::List() {
    return *ui_->id1001;
}

void CSkyvaneView::FocusList() {
    SetDefaultButton(ui_->id1003);
    ui_->id1001->setFocus();
}

void CSkyvaneView::Search() {
    FocusList();
    StartDeviceSearch(Host());
}

void CSkyvaneView::OnResult(const MessageBlock& result) {
    HandleSearchResult(*this, Host(), *ui_->id1001, result);
}

void CSkyvaneView::OpenSettingsScreen() {
    FocusList();
    // The choice selects one of three outcomes: no selection, a web page URL, or a sibling program
    // run with arguments.
    const auto choice = ChooseSettingsScreen(ui_->id1001->Selection());
    switch (choice.action) {
    case SettingsScreenChoice::Action::NoSelection:
        ShowStopMessage(msg::kSelectDevice);
        return;
    case SettingsScreenChoice::Action::OpenWebPage:
        if (!OpenUrl(choice.url))
            ShowStopMessage(msg::kBrowserFailed);
        return;
    case SettingsScreenChoice::Action::StartCordivo:
        // Skyvane waits, hidden, until Cordivo ends.
        if (!kit::ui::RunSiblingWhileHidden(Host().Frame(), Host().ProgramDirectory(), "Cordivo",
                                            choice.arguments)) {
            ShowStopMessage(msg::kCordivoFailed);
        }
        return;
    }
}

void CSkyvaneView::ChangeIpAddress() {
    FocusList();
    const auto choice = ChooseIpChangeTarget(ui_->id1001->Selection());
    // A nonzero message means the selection cannot be changed, and nothing is handed over.
    if (choice.message != 0) {
        ShowStopMessage(choice.message);
        return;
    }
    // The host carries out the change; this page only picks the target.
    Host().HandOverIpChange(choice.target);
}

} // namespace skyvane
