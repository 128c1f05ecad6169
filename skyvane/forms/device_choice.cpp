/*
 * Maps the main page's selected device rows to what its settings-screen and IP-change buttons do,
 * and maps the end of a Cordivo run to a message. A row counts as a handset when its kind-name
 * column equals the handset's table text.
 */
#include "skyvane/forms/device_choice.h"

#include "skyvane/forms/page_messages.h"

#include <algorithm>

namespace skyvane {
namespace {

bool IsHandset(const DeviceRow& row) {
    return row[kColumnKindName] == KindTableText(kKindHandset);
}

} // namespace

SettingsScreenChoice ChooseSettingsScreen(const SelectedRows& selected) {
    SettingsScreenChoice choice;
    if (selected.empty())
        return choice;
    const DeviceRow& row = *selected.front();
    if (IsHandset(row)) {
        choice.action = SettingsScreenChoice::Action::StartCordivo;
        // The mode argument must come before the row's IP.
        choice.arguments = {std::string("1"), row[kColumnIp]};
    } else {
        choice.action = SettingsScreenChoice::Action::OpenWebPage;
        choice.url = "http://" + row[kColumnIp];
    }
    return choice;
}

int CordivoMenuEndMessage(const kit::ProgramEnd& end) {
    switch (end.kind) {
    case kit::ProgramEnd::Kind::NotStarted:
        return msg::kCordivoFailed;
    case kit::ProgramEnd::Kind::Crashed:
        return msg::kCordivoCrashed;
    case kit::ProgramEnd::Kind::Exited:
        // An exit, whatever its code, gives 0, because Cordivo has already shown any failure it
        // reports.
        break;
    }
    return 0;
}

IpChangeChoice ChooseIpChangeTarget(const SelectedRows& selected) {
    IpChangeChoice choice;
    // Every selected row is checked, not just the first. This check runs before the empty check,
    // and for an empty selection any_of is false, so the empty check decides.
    if (std::any_of(selected.begin(), selected.end(),
                    [](const DeviceRow* row) { return IsHandset(*row); })) {
        choice.message = msg::kHandsetNotAllowed;
        return choice;
    }
    if (selected.empty()) {
        choice.message = msg::kSelectDevice;
        return choice;
    }
    // Only the first selected row is used, and any later rows are ignored.
    const DeviceRow& row = *selected.front();
    choice.target = {row[kColumnMac],  row[kColumnSystemName], row[kColumnIp],
                     row[kColumnMask], row[kColumnGateway],    row[kColumnDhcp]};
    return choice;
}

} // namespace skyvane
