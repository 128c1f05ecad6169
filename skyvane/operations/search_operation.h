#pragma once

// One search: a broadcast, then a 2-second window in which every search reply
// is collected (one record per MAC, the latest wins, at most 100 devices).

#include "skyvane/operations/device_operation.h"

#include <vector>

namespace skyvane {

inline constexpr std::size_t kMaxSearchDevices = 100;
inline constexpr int kSearchWindowMs = 2000;

class SearchOperation : public DeviceOperation {
public:
    enum State : int { kIdle = 0, kCollecting = 1 };

    explicit SearchOperation(OperationPort& port) : DeviceOperation(port, code::kStartSearch) {}

    Step onCommand(const MessageBlock& block) override;
    Step onDatagram(const DiscoveryReply& reply) override;

private:
    std::vector<DeviceRecord> devices_;
};

// Keeps `devices` at one record per MAC: a known MAC is overwritten in place,
// a new one appended while fewer than 100 are held.
void CollectSearchReply(std::vector<DeviceRecord>& devices, DeviceRecord record);

} // namespace skyvane
