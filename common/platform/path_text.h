#pragma once

// File names in the kit's own strings (the program directory, file names built
// on it) are UTF-8 on every platform. These hand such a string to the file
// system and back. A plain std::filesystem::path(std::string) would read the
// string in the C library's narrow code page on Windows instead.

#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

} // namespace kit
