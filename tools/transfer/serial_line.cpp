/*
 * Turns a "COMn" argument into a port number and opens that port for the transfer programs,
 * reporting the resolved path when opening fails.
 */
#include "tools/transfer/serial_line.h"

#include "common/platform/path_text.h"
#include "common/platform/program_directory.h"
#include "common/platform/serial_port_name.h"

namespace kit::transfer {

int ParseComPortName(std::string_view name) {
    // Exactly four characters, "COM" and then one digit from 1 to 9: "COM3" gives 3, while "COM0",
    // "COM10" and "com3" all give 0.
    if (name.size() != 4 || name.substr(0, 3) != "COM" || name[3] < '1' || name[3] > '9') {
        return 0;
    }
    return name[3] - '0';
}

bool OpenSerialLine(SerialPort& port, int comPort, std::string& error) {
    const std::filesystem::path path = ResolveComPort(comPort, ProgramDirectory());
    if (!port.Open(path)) {
        error = PathToUtf8(path) + ": cannot open it at 115200 8N1";
        return false;
    }
    return true;
}

} // namespace kit::transfer
