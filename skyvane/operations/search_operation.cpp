/*
 * Runs one device search: the start command broadcasts a request, search replies that arrive while
 * collecting are merged into devices_, and the first timer tick after the window ends the
 * operation with them. A cancel ends it with a failure.
 */
#include "skyvane/operations/search_operation.h"

#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane {

void CollectSearchReply(std::vector<DeviceRecord>& devices, DeviceRecord record) {
    const auto known = std::find_if(devices.begin(), devices.end(),
                                    [&](const DeviceRecord& d) { return d.mac == record.mac; });
    // A known MAC is replaced even when 100 are already held; only new MACs are dropped at the
    // limit.
    if (known != devices.end()) {
        *known = std::move(record);
    } else if (devices.size() < kMaxSearchDevices) {
        devices.push_back(std::move(record));
    }
}

Step SearchOperation::onCommand(const MessageBlock& block) {
    switch (state()) {
    case kIdle:
        if (block.code != code::kStartSearch)
            return Step::Running;
        // If opening fails, no request is sent.
        if (!port().discoveryOpen() || !port().discoverySend(BuildSearchRequest(), {}))
            return fail(msg::kNetworkFailed);
        restartTimer(kSearchWindowMs);
        setState(kCollecting);
        return Step::Running;
    case kCollecting:
        // devices_ is moved into the result, which leaves it empty.
        if (block.code == code::kTimerTick)
            return succeed({}, std::move(devices_));
        if (block.code == code::kCancel)
            return fail(msg::kCancelled);
        return Step::Running;
    default:
        return Step::Running;
    }
}

Step SearchOperation::onDatagram(const DiscoveryReply& reply) {
    if (state() == kCollecting && reply.Is(Command::SearchReply)) {
        CollectSearchReply(devices_, ToDeviceRecord(reply));
    }
    return Step::Running;
}

} // namespace skyvane
