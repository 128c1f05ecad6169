// A save file is outside input: whatever its lines hold, converting it must
// not crash and must never yield a command longer than a console line.

#include "skyvane/console/save_file_format.h"
#include "skyvane/console/setting_key_table.h"
#include "skyvane/operations/device_operation.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    using namespace skyvane;
    const auto filter = static_cast<DeviceFilter>(data[0] % 4 + 1);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const RestoreScript script = BuildRestoreScript(bytes, filter);
    if (script.status == RestoreScript::Status::Ok &&
        (script.password.size() > kMaxCommandBytes ||
         script.password.find('\r') != std::string::npos))
        std::abort();
    for (const auto& command : script.commands) {
        if (command.size() > kMaxCommandBytes ||
            command.find_first_of({'\0', '\r'}) != std::string::npos)
            std::abort();
    }
    for (const std::string_view line : TextLines(bytes)) {
        const LineConversion one = ConvertSettingLine(line, filter);
        if (one.command.size() > kMaxCommandBytes)
            std::abort();
    }
    // The same bytes as a console answer and as a command list.
    (void)SaveTranscript(bytes);
    if (const auto section = ReadCommandSection(bytes, data[0] % 2 ? 8 : 1)) {
        for (const auto& command : *section)
            if (command.size() > kMaxCommandBytes)
                std::abort();
    }
    return 0;
}
