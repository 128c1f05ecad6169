/*
 * Changes a device's IP settings by addressing its MAC. start parses the page's texts, rejects an
 * unusable fixed address and broadcasts the change request. onDatagram waits for the device's
 * reply, starts the restart wait on acceptance and, while confirming, succeeds when a search reply
 * carries the same MAC. onCommand routes start, cancel and ticks.
 */
#include "skyvane/operations/ip_change_operation.h"

#include "skyvane/operations/skyvane_strings.h"

namespace skyvane {

bool IsUnusableHostAddress(std::uint32_t ip, std::uint32_t mask) {
    const std::uint32_t host = ip & ~mask;
    return host == 0 || host == ~mask;
}

Step IpChangeOperation::start(const MessageBlock& block) {
    const auto* request = std::get_if<IpChangeRequest>(&block.request);
    const auto mac = request ? ParseMacText(request->mac) : std::nullopt;
    if (!mac)
        return fail(msg::kCheckChange);
    mac_ = *mac;
    // Any text other than "1" counts as off (2), so only fixed addresses pass the host check; with
    // DHCP on, the parsed fields are still sent.
    const std::uint16_t dhcp = request->dhcp == "1" ? 1 : 2;
    const std::uint32_t ip = ParseIpv4Loose(request->ip);
    const std::uint32_t mask = ParseIpv4Loose(request->mask);
    const std::uint32_t gateway = ParseIpv4Loose(request->gateway);
    if (dhcp == 2 && IsUnusableHostAddress(ip, mask))
        return fail(msg::kCheckChange);
    if (!port().discoveryOpen() ||
        !port().discoverySend(BuildIpChangeRequest(mac_, dhcp, ip, mask, gateway), {}))
        return fail(msg::kNetworkFailed);
    restartTimer(kAnswerMs);
    setState(kAwaitAccept);
    return Step::Running;
}

Step IpChangeOperation::onCommand(const MessageBlock& block) {
    if (state() == kIdle)
        return block.code == code::kStartIpChange ? start(block) : Step::Running;
    if (block.code == code::kCancel)
        return fail(msg::kCancelled);
    if (block.code != code::kTimerTick)
        return Step::Running;
    switch (state()) {
    case kAwaitAccept:
        return fail(msg::kCheckConnection);
    case kRestarting:
    case kConfirming:
        return confirmRestartTick(kRestartStates, msg::kChangeNotConfirmed);
    default:
        return Step::Running;
    }
}

Step IpChangeOperation::onDatagram(const DiscoveryReply& reply) {
    if (state() == kAwaitAccept && reply.Is(Command::IpChangeReply)) {
        // A result other than 1 is a refusal and fails before any restart wait.
        if (ReadIpChangeResult(reply).result != 1)
            return fail(msg::kCheckChange);
        beginRestartWait(kRestartStates);
    } else if (state() == kConfirming && reply.Is(Command::SearchReply) &&
               SearchReplyMac(reply) == mac_) {
        return succeed(MacText(mac_));
    }
    return Step::Running;
}

} // namespace skyvane
