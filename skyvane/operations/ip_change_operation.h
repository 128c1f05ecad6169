#pragma once

// Changes a device's IP settings by a broadcast addressed to its MAC, waits
// for its acceptance, lets it restart for 25 s and confirms by search that the
// same MAC answers again (at most eight 2-second windows).

#include "skyvane/operations/device_operation.h"

namespace skyvane {

class IpChangeOperation : public DeviceOperation {
public:
    enum State : int { kIdle = 0, kAwaitAccept = 1, kRestarting = 2, kConfirming = 3 };
    static constexpr int kAnswerMs = 2000;
    static constexpr RestartStates kRestartStates{kRestarting, kConfirming};

    explicit IpChangeOperation(OperationPort& port) : DeviceOperation(port, code::kStartIpChange) {}

    Step onCommand(const MessageBlock& block) override;
    Step onDatagram(const DiscoveryReply& reply) override;

private:
    Step start(const MessageBlock& block);

    MacAddress mac_{};
};

// True when a fixed address cannot be a host under its mask: the host part is
// all zeros or all ones.
bool IsUnusableHostAddress(std::uint32_t ip, std::uint32_t mask);

} // namespace skyvane
