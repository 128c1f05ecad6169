#include "skyvane/console/program_file.h"

#include "common/text/cp932.h"

namespace skyvane {

std::optional<std::filesystem::path> ProgramFilePath(const std::filesystem::path& programDirectory,
                                                     std::string_view cp932Name) {
    // Checked on the decoded text: in CP932 a backslash byte may be the second
    // half of a double-byte character.
    const auto utf8 = kit::Cp932ToUtf8(cp932Name);
    if (!utf8 || utf8->empty() || *utf8 == "." || *utf8 == "..")
        return std::nullopt;
    if (utf8->find_first_of("/\\:") != std::string::npos || utf8->find('\0') != std::string::npos)
        return std::nullopt;
    const std::u8string name(utf8->begin(), utf8->end());
    return programDirectory / std::filesystem::path(name);
}

} // namespace skyvane
