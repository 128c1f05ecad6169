#include "skyvane/cli/selection.h"

#include "skyvane/protocol/discovery_codec.h"

#include <algorithm>

namespace skyvane::cli {

std::optional<std::string> ParseSelection(const std::string& text, std::vector<std::string>& ips) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last piece `comma` is npos, so the count npos - start takes the rest of the
        // text.
        const std::string ip = text.substr(start, comma - start);
        if (!ParseIpv4Strict(ip))
            return "--select takes dotted addresses: " + ip;
        if (std::find(ips.begin(), ips.end(), ip) == ips.end())
            ips.push_back(ip);
        if (comma == std::string::npos)
            return std::nullopt;
        start = comma + 1;
    }
}

} // namespace skyvane::cli
