#pragma once

// Which network interfaces of the PC the discovery broadcasts go out of. A
// limited broadcast (255.255.255.255) leaves by one interface only, the one
// the routing table picks, and not at all without a default route; so every
// broadcast is sent once per interface that can carry it, naming the
// interface for each datagram.

#include <string>
#include <vector>

namespace skyvane {

// One network interface as the system lists it, reduced to what decides
// whether broadcasts go out of it.
struct NetworkInterface {
    std::string name;
    unsigned index = 0; // the system's interface index; 0 when unknown
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool canBroadcast = false;
    std::vector<std::string> ipv4; // dotted addresses

    bool operator==(const NetworkInterface&) const = default;
};

// The interfaces that carry broadcasts, in the order listed: up, running, not
// loopback, able to broadcast, with an IPv4 address and a known index.
std::vector<NetworkInterface> BroadcastInterfaces(std::vector<NetworkInterface> listed);

// How logs name an interface: "eth1 (10.88.0.2)", or the name alone without
// an IPv4 address.
std::string InterfaceLabel(const NetworkInterface& iface);

} // namespace skyvane
