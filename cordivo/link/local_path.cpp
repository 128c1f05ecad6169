/*
 * Turns CP932 path text into a file system path by way of UTF-16, and measures the file it names.
 */
#include "cordivo/link/local_path.h"

#include "common/text/cp932.h"

namespace kit {

std::optional<std::filesystem::path> LocalPath(std::string_view cp932Path) {
    const auto utf16 = Cp932ToUtf16(cp932Path);
    if (!utf16) {
        return std::nullopt;
    }
    return std::filesystem::path(*utf16);
}

std::optional<std::uint64_t> LocalFileSize(std::string_view cp932Path) {
    const auto path = LocalPath(cp932Path);
    std::error_code ec;
    // Text that is not valid CP932 and a path that is not a regular file both give nullopt, so a
    // caller cannot tell the two apart.
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(*path, ec);
    if (ec) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size);
}

} // namespace kit
