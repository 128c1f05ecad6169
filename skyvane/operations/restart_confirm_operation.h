#pragma once

// The one restart wait and confirmation search of a parallel batch: once every
// block has ended, it waits 25 s and then searches with the same windows as
// an operation that confirms its own device's restart, until every listed
// access point has answered. The result succeeds when all were seen; else it
// fails with 106 after the last window, or with 118 on a cancel, and lists in
// `devices` those not seen by then.

#include "skyvane/operations/device_operation.h"

#include <vector>

namespace skyvane {

class RestartConfirmOperation : public DeviceOperation {
public:
    explicit RestartConfirmOperation(OperationPort& port);

    Step onCommand(const MessageBlock& block) override;
    Step onDatagram(const DiscoveryReply& reply) override;

private:
    enum State { kIdle, kWaiting, kSearching };
    static constexpr RestartStates kRestartStates{kWaiting, kSearching};

    Step onTick();
    // The failure result, listing the access points not seen so far.
    Step failWithUnseen(int messageId);

    std::vector<DeviceRecord> pending_;
    int retries_ = 0;
};

} // namespace skyvane
