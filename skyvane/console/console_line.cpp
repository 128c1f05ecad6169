#include "skyvane/console/console_line.h"

namespace skyvane {

// Only the exact texts "quit" and "reboot" get the trailing NUL; "quit " with a blank gets none.
std::string ConsoleLineBytes(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    if (text == "quit" || text == "reboot")
        line += '\0';
    return line;
}

} // namespace skyvane
