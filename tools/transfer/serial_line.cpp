#include "tools/transfer/serial_line.h"

#include "common/platform/path_text.h"
#include "common/platform/program_directory.h"
#include "common/platform/serial_port_name.h"

namespace kit::transfer {

int ParseComPortName(std::string_view name) {
    if (name.size() != 4 || name.substr(0, 3) != "COM" || name[3] < '1' || name[3] > '9') {
        return 0;
    }
    return name[3] - '0';
}

bool OpenSerialLine(QSerialPort& port, int comPort, std::string& error) {
    const std::filesystem::path path = ResolveComPort(comPort, ProgramDirectory());
    const std::string device = PathToUtf8(path);
    port.setPortName(QString::fromStdU16String(path.u16string()));
    port.setReadBufferSize(0);
    if (!port.open(QIODevice::ReadWrite)) {
        error = device + ": " + port.errorString().toStdString();
        return false;
    }
    const bool configured =
        port.setBaudRate(QSerialPort::Baud115200) && port.setDataBits(QSerialPort::Data8) &&
        port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop) &&
        port.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        error = device + ": cannot set 115200 8N1";
        port.close();
        return false;
    }
    return true;
}

} // namespace kit::transfer
