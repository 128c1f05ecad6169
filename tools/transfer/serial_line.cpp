#include "tools/transfer/serial_line.h"

#include "common/platform/program_directory.h"
#include "common/platform/serial_port_name.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kit::transfer {

int ParseComPortName(std::string_view name) {
    if (name.size() != 4 || name.substr(0, 3) != "COM" || name[3] < '1' || name[3] > '9') {
        return 0;
    }
    return name[3] - '0';
}

int OpenSerialLine(int comPort, std::string& error) {
    const std::string device = ResolveComPort(comPort, ProgramDirectory()).string();
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        error = device + ": " + std::strerror(errno);
        return -1;
    }
    termios line{};
    if (::tcgetattr(fd, &line) != 0) {
        error = device + ": not a serial line";
        ::close(fd);
        return -1;
    }
    ::cfmakeraw(&line);
    line.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    if (::cfsetispeed(&line, B115200) != 0 || ::cfsetospeed(&line, B115200) != 0 ||
        ::tcsetattr(fd, TCSANOW, &line) != 0) {
        error = device + ": cannot set 115200 8N1";
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace kit::transfer
