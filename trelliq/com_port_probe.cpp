#include "trelliq/com_port_probe.h"

#include "common/platform/serial_port_name.h"
#include "common/qt/qt_text.h"

#include <QSerialPort>
#include <filesystem>

namespace trelliq {

std::array<bool, kComPortCount> ProbeComPorts(const std::filesystem::path& programDirectory) {
    std::array<bool, kComPortCount> available{};
    for (int number = 1; number <= kComPortCount; ++number) {
        const std::filesystem::path device = kit::ResolveComPort(number, programDirectory);
        QSerialPort port(kit::ToQString(device));
        available[number - 1] = port.open(QIODevice::ReadWrite);
        port.close();
    }
    return available;
}

} // namespace trelliq
