/*
 * Gives the size of a file named by a path, or nullopt when the path is not a regular file or its
 * size cannot be read.
 */
#include "cordivo/link/local_file_size.h"

namespace kit {

std::optional<std::uint64_t> LocalFileSize(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size);
}

} // namespace kit
