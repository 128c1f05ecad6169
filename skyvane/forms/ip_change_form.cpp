/*
 * Converts the main page's device into the page's octet fields, and converts the fields back into
 * an IP change request, checking each octet on the way back.
 */
#include "skyvane/forms/ip_change_form.h"

#include <algorithm>

namespace skyvane {
namespace {

// Takes one to three digits; the length limit keeps stoi in range, and leading zeros pass as
// typed, e.g. "010".
bool IsOctet(const std::string& field) {
    if (field.empty() || field.size() > kMaxOctetChars)
        return false;
    if (!std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::stoi(field) <= 255;
}

std::optional<std::string> Address(const OctetFields& fields) {
    if (!std::all_of(fields.begin(), fields.end(), IsOctet))
        return std::nullopt;
    return fields[0] + '.' + fields[1] + '.' + fields[2] + '.' + fields[3];
}

} // namespace

// Splits on dots into four fields. "192.168.1" leaves the fourth empty, "1.2.3.4.5" gives "4" as
// the fourth and drops "5", and an empty text gives four empty fields.
OctetFields SplitAddress(std::string_view dotted) {
    OctetFields fields;
    if (dotted.empty())
        return fields;
    std::size_t start = 0;
    for (std::string& field : fields) {
        const std::size_t dot = dotted.find('.', start);
        field = std::string(
            dotted.substr(start, dot == std::string_view::npos ? dotted.npos : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return fields;
}

IpChangeFields FieldsFor(const IpChangeTarget& target) {
    IpChangeFields fields;
    fields.mac = target.mac;
    fields.systemName = target.systemName;
    fields.ip = SplitAddress(target.ip);
    fields.mask = SplitAddress(target.mask);
    fields.gateway = SplitAddress(target.gateway);
    fields.dhcp = target.dhcp == "1";
    return fields;
}

std::optional<IpChangeRequest> BuildIpChangeRequest(const IpChangeFields& fields) {
    // With DHCP on, the octet fields are not checked at all.
    if (fields.dhcp)
        return IpChangeRequest{fields.mac, "1", "", "", ""};
    const auto ip = Address(fields.ip);
    const auto mask = Address(fields.mask);
    if (!ip || !mask)
        return std::nullopt;
    const auto& gw = fields.gateway;
    std::optional<std::string> gateway;
    // A gateway whose four fields are all empty means no gateway; if any field is filled, all four
    // must be valid.
    if (std::all_of(gw.begin(), gw.end(), [](const std::string& f) { return f.empty(); }))
        gateway = "0.0.0.0";
    else
        gateway = Address(gw);
    if (!gateway)
        return std::nullopt;
    return IpChangeRequest{fields.mac, "2", *ip, *mask, *gateway};
}

} // namespace skyvane
