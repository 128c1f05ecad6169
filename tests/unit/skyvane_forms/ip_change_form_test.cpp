/*
 * Tests how the IP change form's octet fields become a request, and how the fields are filled from
 * a device row. Fields builds input with a fixed MAC. Each parameterized case gives either the
 * request expected or nullopt when the input must be refused.
 */
#include "skyvane/forms/ip_change_form.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

IpChangeFields Fields(OctetFields ip, OctetFields mask, OctetFields gateway, bool dhcp = false) {
    IpChangeFields f;
    f.mac = "0080451200a1";
    f.ip = std::move(ip);
    f.mask = std::move(mask);
    f.gateway = std::move(gateway);
    f.dhcp = dhcp;
    return f;
}

const OctetFields kIp{"192", "168", "1", "20"};
const OctetFields kMask{"255", "255", "255", "0"};
const OctetFields kEmpty{};

struct RequestCase {
    const char* name;
    IpChangeFields fields;
    std::optional<IpChangeRequest> request;
};

class IpChangeValidation : public ::testing::TestWithParam<RequestCase> {};

TEST_P(IpChangeValidation, BuildsTheRequestOrRefusesIt) {
    const auto& c = GetParam();
    const auto request = BuildIpChangeRequest(c.fields);
    ASSERT_EQ(request.has_value(), c.request.has_value());
    if (request) {
        EXPECT_EQ(request->mac, c.request->mac);
        EXPECT_EQ(request->dhcp, c.request->dhcp);
        EXPECT_EQ(request->ip, c.request->ip);
        EXPECT_EQ(request->mask, c.request->mask);
        EXPECT_EQ(request->gateway, c.request->gateway);
    }
}

// This is the request expected for kIp and kMask with DHCP off: the second field is "2", and it
// becomes "1" when DHCP is on.
const IpChangeRequest Fixed(std::string gateway) {
    return {"0080451200a1", "2", "192.168.1.20", "255.255.255.0", std::move(gateway)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IpChangeValidation,
    ::testing::Values(
        RequestCase{"FullGateway", Fields(kIp, kMask, {"192", "168", "1", "1"}),
                    Fixed("192.168.1.1")},
        RequestCase{"EmptyGatewayIsZero", Fields(kIp, kMask, kEmpty), Fixed("0.0.0.0")},
        RequestCase{"LeadingZerosKept", Fields({"010", "0", "0", "9"}, kMask, kEmpty),
                    IpChangeRequest{"0080451200a1", "2", "010.0.0.9", "255.255.255.0", "0.0.0.0"}},
        RequestCase{"PartGateway", Fields(kIp, kMask, {"192", "168", "1", ""}), std::nullopt},
        RequestCase{"Octet256", Fields({"192", "168", "1", "256"}, kMask, kEmpty), std::nullopt},
        RequestCase{"OctetWithLetter", Fields({"192", "1a", "1", "2"}, kMask, kEmpty),
                    std::nullopt},
        RequestCase{"NegativeOctet", Fields(kIp, {"255", "255", "-1", "0"}, kEmpty), std::nullopt},
        RequestCase{"EmptyMaskField", Fields(kIp, {"255", "255", "", "0"}, kEmpty), std::nullopt},
        RequestCase{"FourDigits", Fields(kIp, kMask, {"0001", "1", "1", "1"}), std::nullopt},
        RequestCase{"BadGatewayOctet", Fields(kIp, kMask, {"1", "2", "3", "x"}), std::nullopt},
        RequestCase{"DhcpIgnoresTheFields", Fields({"999", "", "x", ""}, kEmpty, kEmpty, true),
                    IpChangeRequest{"0080451200a1", "1", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IpChangeFill, SplitsTheRowsAddressesAndDhcp) {
    // A sixth text of "1" turns DHCP on and "0" turns it off; an empty gateway gives four empty
    // fields.
    const auto fields = FieldsFor({"0080451200a1", "AP-1", "10.0.0.9", "255.0.0.0", "", "1"});
    EXPECT_EQ(fields.mac, "0080451200a1");
    EXPECT_EQ(fields.systemName, "AP-1");
    EXPECT_EQ(fields.ip, (OctetFields{"10", "0", "0", "9"}));
    EXPECT_EQ(fields.mask, (OctetFields{"255", "0", "0", "0"}));
    EXPECT_EQ(fields.gateway, kEmpty);
    EXPECT_TRUE(fields.dhcp);
    EXPECT_FALSE(FieldsFor({"m", "n", "", "", "", "0"}).dhcp);
    // Splitting pads a short address with empty octets and drops any parts past the fourth.
    EXPECT_EQ(SplitAddress("1.2.3"), (OctetFields{"1", "2", "3", ""}));
    EXPECT_EQ(SplitAddress("1.2.3.4.5"), (OctetFields{"1", "2", "3", "4"}));
}

} // namespace
} // namespace skyvane
