#pragma once

// One argument of the command line with which a kit program starts another: a
// text (CP932, such as a mode, an address or a name on the handset) or a path
// on the PC, which reaches the other program whole, whatever CP932 can hold.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace kit {

using CommandArgument = std::variant<std::string, std::filesystem::path>;
using CommandArguments = std::vector<CommandArgument>;

} // namespace kit
