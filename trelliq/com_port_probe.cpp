/*
 * Reports which of COM1 through COM kComPortCount can be opened right now, by opening each
 * resolved device in turn and closing it at once.
 */
#include "trelliq/com_port_probe.h"

#include "common/platform/serial_port_name.h"
#include "common/serial/serial_port.h"

#include <filesystem>

namespace trelliq {

std::array<bool, kComPortCount> ProbeComPorts(const std::filesystem::path& programDirectory) {
    std::array<bool, kComPortCount> available{};
    // Numbering starts at 1, so port n lands at index n-1, and a failed Open leaves false there.
    for (int number = 1; number <= kComPortCount; ++number) {
        const std::filesystem::path device = kit::ResolveComPort(number, programDirectory);
        kit::SerialPort port;
        available[number - 1] = port.Open(device);
        port.Close();
    }
    return available;
}

} // namespace trelliq
