#pragma once

// Collects what the connection diagram of one band is drawn from: a search
// (2 s), then the station list of every access point that serves the band,
// one access point after the other. An access point may send its list in
// several replies; the last one carries a fragment mark that says so, and one
// that stays silent for 2 s is passed over. The result carries the band's
// diagram text.

#include "skyvane/operations/device_operation.h"

#include <vector>

namespace skyvane {

class DiagramOperation : public DeviceOperation {
public:
    enum State : int { kIdle = 0, kSearching = 1, kCollecting = 2 };
    static constexpr int kWindowMs = 2000;
    // Station-list replies kept per band.
    static constexpr std::size_t kMaxStationLists = 100;

    explicit DiagramOperation(OperationPort& port) : DeviceOperation(port, code::kStartDiagram) {}

    Step onCommand(const MessageBlock& block) override;
    Step onDatagram(const DiscoveryReply& reply) override;

private:
    Step start(const MessageBlock& block);
    // Sends the station-list request to the next access point of the band, or
    // builds the diagram and finishes when none is left.
    Step askNextAccessPoint();
    bool servesBand(const DeviceRecord& device) const;

    Band band_ = Band::A;
    std::vector<DeviceRecord> devices_;
    std::vector<StationList> stationLists_;
    std::size_t next_ = 0;      // the next device of the search to look at
    std::uint32_t askedIp_ = 0; // the access point asked last
};

} // namespace skyvane
