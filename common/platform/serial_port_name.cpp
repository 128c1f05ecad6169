#include "common/platform/serial_port_name.h"

#include <filesystem>

namespace kit {

std::string ComPortDisplayName(int number) {
    return "COM" + std::to_string(number);
}

std::string ResolveComPort(int number, std::string_view programDirectory) {
#if defined(_WIN32)
    (void)programDirectory;
    return ComPortDisplayName(number);
#else
    std::error_code ec;
    const std::string link = std::string(programDirectory) + ComPortDisplayName(number);
    if (std::filesystem::exists(link, ec)) {
        return link;
    }
    const std::string acm = "/dev/ttyACM" + std::to_string(number - 1);
    if (std::filesystem::exists(acm, ec)) {
        return acm;
    }
    const std::string usb = "/dev/ttyUSB" + std::to_string(number - 1);
    return std::filesystem::exists(usb, ec) ? usb : acm;
#endif
}

} // namespace kit
