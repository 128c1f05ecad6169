#include "common/platform/program_directory.h"

#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace kit {

std::string CutProgramDirectory(std::string_view executablePath, bool windowsRules) {
    const std::string_view separators = windowsRules ? std::string_view("\\:/") : "/";
    const auto cut = executablePath.find_last_of(separators);
    if (cut == std::string_view::npos) {
        return {};
    }
    std::string directory(executablePath.substr(0, cut + 1));
    if (executablePath[cut] == ':') {
        directory += '\\';
    }
    return directory;
}

std::string ProgramDirectory() {
#if defined(_WIN32)
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    const std::filesystem::path executable(std::wstring(buffer, length));
    return CutProgramDirectory(executable.string(), true);
#else
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : CutProgramDirectory(executable.string(), false);
#endif
}

std::string ProgramFileName(std::string_view baseName) {
#if defined(_WIN32)
    return std::string(baseName) + ".exe";
#else
    return std::string(baseName);
#endif
}

} // namespace kit
