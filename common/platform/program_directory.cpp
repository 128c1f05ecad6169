/*
 * Finds the running executable's folder, from GetModuleFileNameW on Windows and the /proc/self/exe
 * link elsewhere. The path passes through UTF-8 text for CutProgramDirectory and back to a path.
 * ProgramFileName adds ".exe" only on Windows.
 */
#include "common/platform/program_directory.h"

#include "common/platform/path_text.h"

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
    // Keeping cut + 1 bytes keeps the separator: in "/opt/kit/Skyvane" the last "/" is at 8,
    // giving "/opt/kit/".
    std::string directory(executablePath.substr(0, cut + 1));
    if (executablePath[cut] == ':') {
        directory += '\\';
    }
    return directory;
}

std::filesystem::path ProgramDirectory() {
#if defined(_WIN32)
    // A path longer than the buffer comes back cut short: try a larger one.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        // A length equal to the buffer size means the name was cut short: a 300-character path in
        // 260 returns 260, and the loop retries with 520.
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return PathFromUtf8(
        CutProgramDirectory(PathToUtf8(std::filesystem::path(buffer)), kWindowsPathRules));
#else
    std::error_code ec;
    // An error reading the link gives the empty path the header promises.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path()
              : PathFromUtf8(CutProgramDirectory(PathToUtf8(executable), kWindowsPathRules));
#endif
}

std::filesystem::path ProgramFileName(std::string_view baseName) {
#if defined(_WIN32)
    return PathFromUtf8(std::string(baseName) + ".exe");
#else
    return PathFromUtf8(baseName);
#endif
}

} // namespace kit
