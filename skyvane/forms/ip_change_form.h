#pragma once

// The IP address change page's form: the device handed over by the main page,
// the twelve octet fields and the DHCP box, and the checks that turn them
// into an IP change request.

#include "skyvane/operations/message_block.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skyvane {

// The device whose IP settings are changed, as the main page's row shows it.
struct IpChangeTarget {
    std::string mac;
    std::string systemName;
    std::string ip, mask, gateway; // dotted texts, possibly empty
    std::string dhcp;              // "1" on, anything else off

    bool operator==(const IpChangeTarget&) const = default;
};

using OctetFields = std::array<std::string, 4>;

// The page's fields (CP932 texts as typed).
struct IpChangeFields {
    std::string mac; // kept, not shown
    std::string systemName;
    OctetFields ip, mask, gateway;
    bool dhcp = false; // the octet fields are disabled while it is on

    bool operator==(const IpChangeFields&) const = default;
};

inline constexpr std::size_t kMaxOctetChars = 3;

// The four fields of a dotted text; missing fields stay empty, fields after
// the fourth are dropped.
OctetFields SplitAddress(std::string_view dotted);

IpChangeFields FieldsFor(const IpChangeTarget& target);

// The request for the fields: with DHCP on only the MAC and "1"; otherwise
// "2" with the three addresses, an all-empty gateway meaning "0.0.0.0".
// Nothing when a field is invalid (the page shows message 110): an IP or mask
// field that is empty, not all digits or above 255, or a gateway that is
// partly filled or has such a field.
std::optional<IpChangeRequest> BuildIpChangeRequest(const IpChangeFields& fields);

} // namespace skyvane
