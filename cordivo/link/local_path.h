#pragma once

// Paths of the transfer list are CP932 text; these helpers hand them to the
// file system in the platform's own form.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kit {

// nullopt when the text is not valid CP932.
std::optional<std::filesystem::path> LocalPath(std::string_view cp932Path);

// The size of a regular file, nullopt when there is none.
std::optional<std::uint64_t> LocalFileSize(std::string_view cp932Path);

} // namespace kit
