#pragma once

// The programs the launcher starts, both from the program directory (never
// relative to the current directory, which is wherever the launcher was
// started from).

#include "common/platform/command_argument.h"

#include <string>

namespace trelliq {

struct LaunchCommand {
    std::string baseName; // the program's name without ".exe"
    kit::CommandArguments arguments;

    bool operator==(const LaunchCommand&) const = default;
};

// Skyvane: no arguments; not waited for, its exit polled every kSkyvanePollMs.
inline const LaunchCommand kSkyvaneCommand{"Skyvane", {}};
// Cordivo in mode "0" (interactive, serial link); waited for.
inline const LaunchCommand kCordivoCommand{"Cordivo", {std::string("0")}};

inline constexpr int kSkyvanePollMs = 100;

} // namespace trelliq
