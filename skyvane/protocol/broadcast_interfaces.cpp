/*
 * Narrows the listed interfaces to those that can carry a broadcast, keeping their order, and
 * formats an interface's name with its addresses.
 */
#include "skyvane/protocol/broadcast_interfaces.h"

namespace skyvane {

std::vector<NetworkInterface> BroadcastInterfaces(std::vector<NetworkInterface> listed) {
    std::erase_if(listed, [](const NetworkInterface& i) {
        return !i.up || !i.running || i.loopback || !i.canBroadcast || i.ipv4.empty() ||
               i.index == 0;
    });
    return listed;
}

std::string InterfaceLabel(const NetworkInterface& iface) {
    if (iface.ipv4.empty())
        return iface.name;
    std::string label = iface.name + " (";
    for (std::size_t i = 0; i < iface.ipv4.size(); ++i)
        label += (i ? ", " : "") + iface.ipv4[i];
    return label + ")";
}

} // namespace skyvane
