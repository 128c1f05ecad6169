#pragma once

// The serial line of the transfer programs: "COMn" found as Cordivo finds it,
// opened for reading and writing at 115200 8N1 without flow control.

#include "common/serial/serial_port.h"

#include <string>
#include <string_view>

namespace kit::transfer {

// The port number of "COM1".."COM9"; 0 for anything else.
int ParseComPortName(std::string_view name);

// Opens `port` on COM`comPort`; false with `error` set when it cannot.
bool OpenSerialLine(SerialPort& port, int comPort, std::string& error);

} // namespace kit::transfer
