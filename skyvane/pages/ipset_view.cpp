/*
 * Fills the IP address change page from a device the main page hands over, lets the user edit
 * three four-part addresses and the DHCP flag, and posts a single change request to the worker.
 * Fill keeps the MAC and system name as they were received, shows the fields, and then ApplyDhcp
 * enables the address edits only while DHCP is off. Change builds the request from Fields; if the
 * build fails it shows a message, otherwise it opens the progress dialog and posts the request.
 * OnResult reacts only to the change's result, closing the dialog and reporting any failure.
 */
#include "skyvane/pages/ipset_view.h"

#include "common/qt/qt_text.h"
#include "common/ui/typing_limit.h"
#include "skyvane/forms/page_activation.h"
#include "skyvane/operations/skyvane_strings.h"
#include "ui_ipset_view.h"

namespace skyvane {
namespace {

// Writes the four octet strings into their edits in order, so fields[i] goes into edits[i] for i
// from 0 to 3.
void Show(const std::array<QLineEdit*, 4>& edits, const OctetFields& fields) {
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i]->setText(kit::ToQString(fields[i]));
}

OctetFields Read(const std::array<QLineEdit*, 4>& edits) {
    OctetFields fields;
    // Converts the text without validating it; BuildIpChangeRequest decides later whether the
    // octets are acceptable.
    for (std::size_t i = 0; i < edits.size(); ++i)
        fields[i] = kit::ToCp932ForCheck(edits[i]->text());
    return fields;
}

} // namespace

CIpsetView::CIpsetView(PageHost& host, QWidget* parent)
    : SkyvanePage(host, parent), ui_(std::make_unique<Ui::IpsetView>()) {
    ui_->setupUi(this);
    ip_ = {ui_->ipAddress1Edit, ui_->ipAddress2Edit, ui_->ipAddress3Edit, ui_->ipAddress4Edit};
    mask_ = {ui_->subnetMask1Edit, ui_->subnetMask2Edit, ui_->subnetMask3Edit,
             ui_->subnetMask4Edit};
    gateway_ = {ui_->gateway1Edit, ui_->gateway2Edit, ui_->gateway3Edit, ui_->gateway4Edit};
    // All twelve address edits get the same typing limit and lose the clipboard and undo keys.
    for (const auto* group : {&ip_, &mask_, &gateway_}) {
        for (QLineEdit* edit : *group) {
            // A device's address is shown as it answered; the check decides.
            kit::ui::LimitTyping(*edit, static_cast<int>(kMaxOctetChars));
            BlockClipboardKeys(*edit);
        }
    }
    SetDefaultButton(ui_->changeButton);
    // clicked is emitted only by the user's click, not by setChecked, so Fill has to call
    // ApplyDhcp itself.
    connect(ui_->dhcpCheck, &QCheckBox::clicked, this, &CIpsetView::ApplyDhcp);
    connect(ui_->changeButton, &QPushButton::clicked, this, &CIpsetView::Change);
    connect(ui_->backButton, &QPushButton::clicked, this,
            [this] { Host().ActivatePage(kMainPage); });
}

CIpsetView::~CIpsetView() = default;

void CIpsetView::Fill(const IpChangeTarget& target) {
    const IpChangeFields fields = FieldsFor(target);
    mac_ = fields.mac;
    systemName_ = fields.systemName;
    ui_->systemNameEdit->setText(kit::ToQString(fields.systemName));
    Show(ip_, fields.ip);
    Show(mask_, fields.mask);
    Show(gateway_, fields.gateway);
    ui_->dhcpCheck->setChecked(fields.dhcp);
    // This call is needed because setChecked above emits no clicked signal; without it the edits
    // would keep the enabled state of the previous device.
    ApplyDhcp();
}

void CIpsetView::ApplyDhcp() {
    const bool fixed = !ui_->dhcpCheck->isChecked();
    for (const auto* group : {&ip_, &mask_, &gateway_}) {
        for (QLineEdit* edit : *group)
            edit->setEnabled(fixed);
    }
}

IpChangeFields CIpsetView::Fields() const {
    IpChangeFields fields;
    fields.mac = mac_;
    fields.systemName = systemName_; // as the device sent it, not as shown
    fields.ip = Read(ip_);
    fields.mask = Read(mask_);
    fields.gateway = Read(gateway_);
    fields.dhcp = ui_->dhcpCheck->isChecked();
    return fields;
}

void CIpsetView::Change() {
    // An empty result means the fields failed the check: nothing is posted and the progress dialog
    // stays closed.
    auto request = BuildIpChangeRequest(Fields());
    if (!request) {
        ShowStopMessage(msg::kCheckChange);
        return;
    }
    Host().OpenProgress(SkyvaneStrings().Text(msg::kChangingIp));
    auto block = MessageBlock::make(code::kStartIpChange);
    block->request = std::move(*request);
    Host().PostRequest(std::move(block));
    // Once the request is posted, Enter presses the back button instead of the change button.
    SetDefaultButton(ui_->backButton);
    ui_->backButton->setFocus();
}

void CIpsetView::OnResult(const MessageBlock& result) {
    // Every other block delivered while this page is active is ignored.
    if (result.code != code::ResultOf(code::kStartIpChange))
        return;
    Host().CloseProgress();
    if (!result.ok)
        ShowStopMessage(result.messageId);
    // The back button gets the focus whether the change succeeded or failed.
    ui_->backButton->setFocus();
}

} // namespace skyvane
