/*
 * Drives the main device page. The constructor wires three buttons and the list's settings request
 * to handlers, and each handler first focuses the list and turns the current selection into a
 * choice. The site report runs in steps: MakeSiteReport picks the target file and posts the first
 * request of report_. OnResult gives every worker result to report_ first and posts each follow-up
 * request it returns. Only when report_ has no next request and no message does WriteSiteReport
 * build and save the report, and results report_ does not claim go on to DeviceListPage.
 */
#include "skyvane/pages/skyvane_view.h"

#include "common/platform/path_text.h"
#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "common/ui/sibling_process.h"
#include "skyvane/drawing/site_report.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "skyvane/pages/url_opener.h"
#include "skyvane/worker/discovery_socket.h"
#include "ui_skyvane_view.h"

#include <QFileDialog>

namespace skyvane {

CSkyvaneView::CSkyvaneView(PageHost& host, QWidget* parent)
    : DeviceListPage(host, parent), ui_(std::make_unique<Ui::SkyvaneView>()) {
    ui_->setupUi(this);
    SetUpDeviceList(*ui_->deviceList, *ui_->searchButton, kMainPageColumnMask);
    connect(ui_->openSettingsButton, &QPushButton::clicked, this,
            &CSkyvaneView::OpenSettingsScreen);
    connect(ui_->changeIpAddressButton, &QPushButton::clicked, this,
            &CSkyvaneView::ChangeIpAddress);
    connect(ui_->siteReport, &QPushButton::clicked, this, &CSkyvaneView::MakeSiteReport);
    connect(ui_->deviceList, &DeviceListCtrl::SettingsScreenRequested, this,
            &CSkyvaneView::OpenSettingsScreen);
}

CSkyvaneView::~CSkyvaneView() = default;

void CSkyvaneView::OpenSettingsScreen() {
    FocusList();
    // The choice depends only on the selection, and every case returns, so nothing runs after the
    // switch.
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
        // A zero message means the run ended with nothing to report; any other value is shown as a
        // stop message.
        if (const int message = CordivoMenuEndMessage(end))
            ShowStopMessage(message);
        return;
    }
    }
}

void CSkyvaneView::ChangeIpAddress() {
    FocusList();
    const auto choice = ChooseIpChangeTarget(List().Selection());
    // A nonzero message stops here, and nothing is handed to the host.
    if (choice.message != 0) {
        ShowStopMessage(choice.message);
        return;
    }
    Host().HandOverIpChange(choice.target);
}

void CSkyvaneView::MakeSiteReport() {
    QFileDialog chooser(
        this, QStringLiteral("現場レポート"),
        kit::ToQString(Host().ProgramDirectory() / kit::PathFromUtf8("現場レポート.html")),
        QStringLiteral("HTML (*.html);;PDF (*.pdf)"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    // Cancelling, or accepting with no file, ends here and leaves reportFile_ and report_ as they
    // were.
    if (kit::ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    reportFile_ = kit::ToPath(chooser.selectedFiles().front());
    const std::string extension = kit::PathToUtf8(reportFile_.extension());
    // The comparison is case-sensitive, and any other extension gets one appended from the chosen
    // filter: "site" with the PDF filter becomes "site.pdf", and "notes.txt" or "A.HTML" with the
    // HTML filter become "notes.txt.html" and "A.HTML.html".
    if (extension != ".html" && extension != ".htm" && extension != ".pdf")
        reportFile_ += chooser.selectedNameFilter().startsWith(QStringLiteral("PDF"))
                           ? std::string(".pdf")
                           : std::string(".html");
    // The progress opened here stays open across every chained request and is closed only in
    // OnResult.
    Host().OpenProgress(SkyvaneStrings().Text(msg::kCollectingConnections));
    Host().PostRequest(report_.Start());
}

void CSkyvaneView::OnResult(const MessageBlock& result) {
    // An empty outcome means the result does not belong to the report run.
    auto outcome = report_.OnResult(result);
    if (!outcome) {
        DeviceListPage::OnResult(result);
        return;
    }
    if (outcome->next) {
        Host().PostRequest(std::move(outcome->next));
        return;
    }
    // Progress closes before either the stop message or the write, whichever follows.
    Host().CloseProgress();
    if (outcome->message != 0) {
        ShowStopMessage(outcome->message);
        return;
    }
    WriteSiteReport();
}

void CSkyvaneView::WriteSiteReport() {
    SiteReport report;
    report.made = QDateTime::currentDateTime();
    // Interfaces are read at the moment of writing, not collected with the connection diagram.
    for (const NetworkInterface& iface : BroadcastInterfaces(ListNetworkInterfaces()))
        report.interfaces.push_back(InterfaceLabel(iface));
    report.devices = DevicesOfBands(report_.Bands());
    // Saved settings are read once per device in device order, so report.saved lines up index for
    // index with report.devices.
    for (const DeviceRecord& device : report.devices)
        report.saved.push_back(ReadSavedSettings(device, Host().ProgramDirectory()));
    report.picture = LayOutDiagram(report_.Bands());
    // SaveReport returns an error text only on failure; it is converted to CP932 before ShowStop
    // shows it.
    if (const auto error = SaveReport(report, reportFile_))
        kit::ui::ShowStop(this, kit::ToCp932(*error));
}

} // namespace skyvane
