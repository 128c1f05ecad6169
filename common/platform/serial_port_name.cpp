/*
 * Maps a settings port number to a device path the program can open. On Windows this is the "COMn"
 * name itself; elsewhere it is the first existing candidate, with the ACM path as the fallback.
 */
#include "common/platform/serial_port_name.h"

namespace kit {

std::string ComPortDisplayName(int number) {
    return "COM" + std::to_string(number);
}

std::filesystem::path ResolveComPort(int number, const std::filesystem::path& programDirectory) {
#if defined(_WIN32)
    (void)programDirectory;
    return ComPortDisplayName(number);
#else
    namespace fs = std::filesystem;
    // The error_code overload of exists reports failure through ec instead of throwing.
    std::error_code ec;
    const fs::path link = programDirectory / ComPortDisplayName(number);
    if (fs::exists(link, ec)) {
        return link;
    }
    // Port numbers start at 1 and device indices at 0, so COM1 gives /dev/ttyACM0.
    const fs::path acm = "/dev/ttyACM" + std::to_string(number - 1);
    if (fs::exists(acm, ec)) {
        return acm;
    }
    const fs::path usb = "/dev/ttyUSB" + std::to_string(number - 1);
    return fs::exists(usb, ec) ? usb : acm;
#endif
}

} // namespace kit
