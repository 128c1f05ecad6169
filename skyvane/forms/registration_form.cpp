/*
 * Checks the automatic registration page's row selections and turns them into queued requests.
 * Each Queue function tests the selection in a fixed order and returns a message number on
 * refusal. Otherwise it enqueues message blocks keyed by the row's IP and kind name. The stop
 * rules and AclAllowCommand supply what those batches need.
 */
#include "skyvane/forms/registration_form.h"

#include "skyvane/forms/page_messages.h"

#include <algorithm>

namespace skyvane {
namespace {

bool Is(const DeviceRow& row, int kind) {
    // A row's kind is matched by comparing its kind-name column with the table text exactly.
    return row[kColumnKindName] == KindTableText(kind);
}

BatchRow RowOf(const DeviceRow& row) {
    return {row[kColumnIp], row[kColumnKindName]};
}

ConsoleRequest Login(int kind, const DeviceRow& row) {
    return ConsoleRequest{kind, row[kColumnIp], row[kColumnUser], row[kColumnPassword], "", 0};
}

} // namespace

int QueueAutoRegister(const SelectedRows& selected, BatchQueue& queue) {
    // The checks run in this order, so two rows that include a handset get the several-selected
    // message, not the handset one.
    if (selected.size() >= 2)
        return msg::kSeveralSelected;
    if (std::any_of(selected.begin(), selected.end(),
                    [](const DeviceRow* row) { return Is(*row, kKindHandset); }))
        return msg::kHandsetNotAllowed;
    if (selected.empty())
        return msg::kSelectDevice;
    const DeviceRow& row = *selected.front();
    auto block = MessageBlock::make(code::kStartAutoRegister);
    // Every allowed row other than an AP row, a station included, logs in as the dual-band kind.
    block->request = AutoRegisterRequest{
        Login(Is(row, kKindAccessPoint) ? kKindAccessPoint : kKindDualBandAccessPoint, row),
        row[kColumnMac]};
    queue.Enqueue(RowOf(row), std::move(block));
    return 0;
}

int QueueAclAddition(const SelectedRows& selected, BatchQueue& queue) {
    int terminals = 0; // handsets and stations
    int accessPoints = 0;
    int dualBand = 0;
    // Only one terminal passes the checks below, so this is its MAC.
    std::string mac; // of the last handset or station
    for (const DeviceRow* row : selected) {
        if (Is(*row, kKindHandset) || Is(*row, kKindStation)) {
            ++terminals;
            mac = (*row)[kColumnMac];
        } else if (Is(*row, kKindAccessPoint)) {
            ++accessPoints;
        } else if (Is(*row, kKindDualBandAccessPoint)) {
            ++dualBand;
        }
    }
    if (terminals == 0)
        return msg::kNoTerminalSelected;
    if (terminals >= 2)
        return msg::kSeveralTerminalsSelected;
    // Dual-band is checked before plain AP, so one station with one AP row and no AP2 row gets the
    // no-AP2 message.
    if (dualBand == 0)
        return msg::kNoAccessPointSelected;
    if (accessPoints != 0)
        return msg::kUnsuitableCombination;
    // One request per AP2 row, in selection order, each carrying the same single allow line.
    for (const DeviceRow* row : selected) {
        if (!Is(*row, kKindDualBandAccessPoint))
            continue;
        ConsoleRequest request = Login(kKindDualBandAccessPoint, *row);
        request.commands = {AclAllowCommand(mac)};
        auto block = MessageBlock::make(code::kStartAclAdd);
        block->request = std::move(request);
        queue.Enqueue(RowOf(*row), std::move(block));
    }
    return 0;
}

bool AutoRegisterFailureStops(const BatchRow&, int) {
    return true;
}

bool AclFailureStops(const BatchRow&, int) {
    return false;
}

std::string AclAllowCommand(std::string_view mac) {
    std::string command = "set acl allow ";
    // For example, "0011223344aa" gives "set acl allow 00:11:22:33:44:aa". A shorter text yields
    // empty pairs rather than throwing, because the start is clamped to the size.
    for (std::size_t pair = 0; pair < 6; ++pair) {
        if (pair != 0)
            command += ':';
        command += mac.substr(std::min(2 * pair, mac.size()), 2);
    }
    return command;
}

} // namespace skyvane
