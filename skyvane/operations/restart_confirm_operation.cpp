/*
 * Confirms in one search that a parallel batch's access points came back. onCommand takes the list
 * from the start block's devices and begins the restart wait. Each tick broadcasts a search and
 * opens a confirmation window, and onDatagram strikes every listed device that a search reply
 * matches. The operation succeeds once the list is empty; every failure posts the devices still
 * unseen.
 */
#include "skyvane/operations/restart_confirm_operation.h"

#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/protocol/device_record.h"

#include <algorithm>

namespace skyvane {

RestartConfirmOperation::RestartConfirmOperation(OperationPort& port)
    : DeviceOperation(port, code::kStartRestartConfirm) {}

Step RestartConfirmOperation::onCommand(const MessageBlock& block) {
    if (block.code == code::kCancel)
        return state() == kIdle ? fail(msg::kCancelled) : failWithUnseen(msg::kCancelled);
    if (block.code == code::kTimerTick)
        return onTick();
    if (state() != kIdle)
        return Step::Running;
    pending_ = block.devices;
    // An empty list succeeds at once, without opening the socket.
    if (pending_.empty())
        return succeed();
    if (!port().discoveryOpen())
        return failWithUnseen(msg::kNetworkFailed);
    beginRestartWait(kRestartStates);
    return Step::Running;
}

Step RestartConfirmOperation::onTick() {
    // The first tick only moves from waiting to searching, and later ticks count retries, so the
    // search goes out kMaxConfirmRetries + 2 times before the failure.
    if (state() == kSearching) {
        if (retries_ > kMaxConfirmRetries)
            return failWithUnseen(msg::kCheckConnection);
        ++retries_;
    }
    if (!port().discoverySend(BuildSearchRequest(), {}))
        return failWithUnseen(msg::kNetworkFailed);
    restartTimer(kConfirmWindowMs);
    setState(kSearching);
    return Step::Running;
}

Step RestartConfirmOperation::onDatagram(const DiscoveryReply& reply) {
    if (state() != kSearching || !reply.Is(Command::SearchReply))
        return Step::Running;
    const DeviceRecord seen = ToDeviceRecord(reply);
    std::erase_if(pending_, [&](const DeviceRecord& device) {
        // A listed device without a MAC can match only by its IP.
        return device.ip == seen.ip || (!device.mac.empty() && device.mac == seen.mac);
    });
    return pending_.empty() ? succeed() : Step::Running;
}

Step RestartConfirmOperation::failWithUnseen(int messageId) {
    port().stopTimer();
    auto block = MessageBlock::make(code::ResultOf(code::kStartRestartConfirm));
    block->messageId = messageId;
    block->devices = std::move(pending_);
    port().post(std::move(block));
    return Step::Finished;
}

} // namespace skyvane
