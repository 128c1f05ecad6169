#include "skyvane/operations/diagram_operation.h"

#include "skyvane/operations/connection_diagram.h"
#include "skyvane/operations/search_operation.h"
#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane {

Step DiagramOperation::start(const MessageBlock& block) {
    const auto* request = std::get_if<DiagramRequest>(&block.request);
    band_ = request && request->band == 2 ? Band::BG : Band::A;
    if (!port().discoveryOpen() || !port().discoverySend(BuildSearchRequest(), {}))
        return fail(msg::kNetworkFailed);
    restartTimer(kWindowMs);
    setState(kSearching);
    return Step::Running;
}

Step DiagramOperation::onCommand(const MessageBlock& block) {
    if (state() == kIdle)
        return block.code == code::kStartDiagram ? start(block) : Step::Running;
    if (block.code == code::kCancel)
        return fail(msg::kCancelled);
    if (block.code != code::kTimerTick)
        return Step::Running;
    if (state() == kSearching) {
        setState(kCollecting);
        const bool any = std::any_of(devices_.begin(), devices_.end(),
                                     [this](const auto& d) { return servesBand(d); });
        if (!any)
            return fail(msg::kCheckConnection);
    }
    // The access point asked last did not finish its list in time.
    return askNextAccessPoint();
}

Step DiagramOperation::onDatagram(const DiscoveryReply& reply) {
    if (state() == kSearching && reply.Is(Command::SearchReply)) {
        CollectSearchReply(devices_, ToDeviceRecord(reply));
        return Step::Running;
    }
    if (state() != kCollecting || !reply.Is(Command::StationListReply))
        return Step::Running;
    if (stationLists_.size() < kMaxStationLists)
        stationLists_.push_back(ReadStationList(reply));
    // A late reply of an access point that was passed over neither ends nor
    // lengthens the wait for the one asked now.
    if (reply.senderIp != 0 && reply.senderIp != askedIp_)
        return Step::Running;
    if (IsLastStationListReply(reply.fragmentMark))
        return askNextAccessPoint();
    restartTimer(kWindowMs);
    return Step::Running;
}

bool DiagramOperation::servesBand(const DeviceRecord& device) const {
    // No device address to ask at (none, 0.0.0.0 or the broadcast address).
    const auto ip = ParseIpv4Strict(device.ip);
    if (!ip || *ip == 0 || *ip == 0xFFFFFFFFU)
        return false;
    if (device.kind == kKindDualBandAccessPoint)
        return true;
    // A single-band access point serves 802.11a unless it names other bands only.
    return band_ == Band::A && device.kind == kKindAccessPoint &&
           (device.bandFlags == 0 || (device.bandFlags & 0x0100) != 0);
}

Step DiagramOperation::askNextAccessPoint() {
    while (next_ < devices_.size() && !servesBand(devices_[next_]))
        ++next_;
    if (next_ == devices_.size())
        return succeed(BuildConnectionDiagram(devices_, stationLists_), devices_, stationLists_);
    const DeviceRecord& accessPoint = devices_[next_++];
    askedIp_ = ParseIpv4Strict(accessPoint.ip).value_or(0);
    if (!port().discoverySend(BuildStationListRequest(band_), accessPoint.ip))
        return fail(msg::kNetworkFailed);
    restartTimer(kWindowMs);
    return Step::Running;
}

} // namespace skyvane
