#pragma once

// The size of a file of the transfer list, as a send announces it.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kit {

// The size of a regular file, nullopt when there is none.
std::optional<std::uint64_t> LocalFileSize(const std::filesystem::path& path);

} // namespace kit
