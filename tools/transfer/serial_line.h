#pragma once

// The serial line of the transfer programs: "COMn" resolved as Cordivo does
// it, opened for reading and writing and set to 115200 8N1 raw.

#include <string>
#include <string_view>

namespace kit::transfer {

// The port number of "COM1".."COM9"; 0 for anything else.
int ParseComPortName(std::string_view name);

// The open line's descriptor, or -1 with `error` set.
int OpenSerialLine(int comPort, std::string& error);

} // namespace kit::transfer
