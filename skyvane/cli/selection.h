#pragma once

// "--select IP[,IP...]": the rows a batch command selects, by IP text.

#include <optional>
#include <string>
#include <vector>

namespace skyvane::cli {

// Appends each dotted address of `text` once to `ips`; the error text when one
// is not a dotted address.
std::optional<std::string> ParseSelection(const std::string& text, std::vector<std::string>& ips);

} // namespace skyvane::cli
