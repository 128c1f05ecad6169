#include "skyvane/pages/skyvane_view.h"

#include "common/ui/sibling_process.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "skyvane/pages/url_opener.h"
#include "ui_skyvane_view.h"

namespace skyvane {

CSkyvaneView::CSkyvaneView(PageHost& host, QWidget* parent)
    : DeviceListPage(host, parent), ui_(std::make_unique<Ui::SkyvaneView>()) {
    ui_->setupUi(this);
    SetUpDeviceList(*ui_->id1001, *ui_->id1003, kMainPageColumnMask);
    connect(ui_->id1010, &QPushButton::clicked, this, &CSkyvaneView::OpenSettingsScreen);
    connect(ui_->id1009, &QPushButton::clicked, this, &CSkyvaneView::ChangeIpAddress);
    connect(ui_->id1001, &DeviceListCtrl::SettingsScreenRequested, this,
            &CSkyvaneView::OpenSettingsScreen);
}

CSkyvaneView::~CSkyvaneView() = default;

void CSkyvaneView::OpenSettingsScreen() {
    FocusList();
    const auto choice = ChooseSettingsScreen(List().Selection());
    switch (choice.action) {
    case SettingsScreenChoice::Action::NoSelection:
        ShowStopMessage(msg::kSelectDevice);
        return;
    case SettingsScreenChoice::Action::OpenWebPage:
        if (!OpenUrl(choice.url))
            ShowStopMessage(msg::kBrowserFailed);
        return;
    case SettingsScreenChoice::Action::StartCordivo: {
        // Skyvane waits, hidden, until Cordivo ends.
        const kit::ProgramEnd end = kit::ui::RunSiblingWhileHidden(
            Host().Frame(), Host().ProgramDirectory(), "Cordivo", choice.arguments);
        if (const int message = CordivoMenuEndMessage(end))
            ShowStopMessage(message);
        return;
    }
    }
}

void CSkyvaneView::ChangeIpAddress() {
    FocusList();
    const auto choice = ChooseIpChangeTarget(List().Selection());
    if (choice.message != 0) {
        ShowStopMessage(choice.message);
        return;
    }
    Host().HandOverIpChange(choice.target);
}

} // namespace skyvane
