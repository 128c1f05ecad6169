#include "cordivo/forms/command_line.h"

#include "common/text/cp932.h"

namespace kit {

CordivoCommandLine ParseCordivoCommandLine(const std::vector<std::string>& arguments) {
    CordivoCommandLine line;
    const auto argument = [&arguments](std::size_t i) {
        return i < arguments.size() ? arguments[i] : std::string();
    };
    const std::string first = argument(0);
    if (!first.empty() && first[0] >= '1' && first[0] <= '4') {
        line.mode = first[0] - '0';
    }
    if (line.mode != 0) {
        line.handsetAddress = argument(1);
        line.third = argument(2);
        if (line.mode == 2) {
            line.fourth = argument(3);
        }
    }
    return line;
}

// The second byte of a double-byte character is never taken for a "\".
std::string DataFolderOf(std::string_view dataFilePath) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < dataFilePath.size(); ++i) {
        const auto byte = static_cast<unsigned char>(dataFilePath[i]);
        if (IsLeadByte(byte) && i + 1 < dataFilePath.size()) {
            ++i;
            continue;
        }
        if (byte == '\\' || byte == '/') {
            end = i + 1;
        }
    }
    return std::string(dataFilePath.substr(0, end));
}

} // namespace kit
