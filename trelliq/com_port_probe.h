#pragma once

// Which of the serial ports COM1..COM9 can be opened right now: each is opened
// for reading and writing, exclusively, and closed at once. A port that is
// missing or held by another program cannot. The names resolve as the kit's
// serial link resolves them (kit::ResolveComPort).

#include "trelliq/settings_form.h"

#include <array>
#include <filesystem>

namespace trelliq {

// Element n-1 tells whether COMn could be opened.
std::array<bool, kComPortCount> ProbeComPorts(const std::filesystem::path& programDirectory);

} // namespace trelliq
