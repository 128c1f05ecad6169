// Which interfaces the discovery broadcasts go out of.

#include "skyvane/protocol/broadcast_interfaces.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

// An Ethernet port with a cable in and an IPv4 address: it carries broadcasts.
NetworkInterface Cabled(std::string name, unsigned index) {
    // Passes every check, so each case below changes just one property and tests that property
    // alone.
    return {std::move(name), index, true, true, false, true, {"10.77.0.2"}};
}

TEST(BroadcastInterfaces, OnlyUpRunningBroadcastCapableIpv4InterfacesQualify) {
    struct Case {
        const char* name;
        void (*change)(NetworkInterface&);
        bool qualifies;
    } cases[] = {
        {"cabled Ethernet port", [](NetworkInterface&) {}, true},
        {"two IPv4 addresses", [](NetworkInterface& i) { i.ipv4.push_back("192.168.1.5"); }, true},
        {"administratively down", [](NetworkInterface& i) { i.up = false; }, false},
        {"no cable (not running)", [](NetworkInterface& i) { i.running = false; }, false},
        {"loopback",
         [](NetworkInterface& i) {
             i.loopback = true;
             // The address stays IPv4, so only the loopback flag can reject this case.
             i.ipv4 = {"127.0.0.1"};
         },
         false},
        {"point-to-point link (no broadcast)", [](NetworkInterface& i) { i.canBroadcast = false; },
         false},
        {"IPv6 only (no IPv4 address)", [](NetworkInterface& i) { i.ipv4.clear(); }, false},
        {"no interface index", [](NetworkInterface& i) { i.index = 0; }, false},
    };
    for (const auto& c : cases) {
        NetworkInterface candidate = Cabled("eth0", 2);
        c.change(candidate);
        // With one candidate in, the result holds either that interface or nothing.
        EXPECT_EQ(BroadcastInterfaces({candidate}).size(), c.qualifies ? 1u : 0u) << c.name;
    }
}

TEST(BroadcastInterfaces, KeepsEveryQualifyingInterfaceInListedOrder) {
    NetworkInterface lo{"lo", 1, true, true, true, false, {"127.0.0.1"}};
    NetworkInterface wifiDown = Cabled("wlan0", 4);
    wifiDown.running = false;
    const auto chosen = BroadcastInterfaces({lo, Cabled("eth1", 3), wifiDown, Cabled("eth0", 2)});
    // Result order follows the input, not the interface index: eth1 (3) stays ahead of eth0 (2),
    // while the loopback and the non-running wlan0 are dropped.
    EXPECT_EQ(chosen, (std::vector<NetworkInterface>{Cabled("eth1", 3), Cabled("eth0", 2)}));
    // A list with nothing qualifying gives an empty result, not an error.
    EXPECT_TRUE(BroadcastInterfaces({lo}).empty());
}

TEST(BroadcastInterfaces, LabelNamesTheInterfaceAndItsAddresses) {
    NetworkInterface twoAddresses = Cabled("eth1", 3);
    twoAddresses.ipv4.push_back("192.168.1.5");
    // Addresses are comma-separated inside parentheses after the name; with no addresses only the
    // name is printed.
    EXPECT_EQ(InterfaceLabel(twoAddresses), "eth1 (10.77.0.2, 192.168.1.5)");
    EXPECT_EQ(InterfaceLabel({"wwan0", 7, true, true, false, false, {}}), "wwan0");
}

} // namespace
} // namespace skyvane
