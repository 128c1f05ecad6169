#pragma once

// Where the serial port "COMn" (n = 1..9) of the shared settings is on this
// machine. On Windows it is "COMn" itself. Elsewhere it is
// <program directory>/COMn when that exists (a link an installer or a test
// points at a device), else /dev/ttyACM<n-1>, else /dev/ttyUSB<n-1>; when
// none exists the /dev/ttyACM name is returned so that opening it fails.

#include <filesystem>
#include <string>

namespace kit {

std::string ComPortDisplayName(int number); // "COM3"
std::filesystem::path ResolveComPort(int number, const std::filesystem::path& programDirectory);

} // namespace kit
