#pragma once

// A fresh directory for one test, removed with everything in it afterwards.

#include "common/platform/path_text.h"
#include "common/platform/program_directory.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace kit::test {

class TempDir {
public:
    TempDir() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("kit-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // Windows removes no file marked read-only, POSIX nothing from a
        // folder without write permission.
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The directory as a program directory: UTF-8, with its trailing separator.
    std::string directory() const { return PathToUtf8(path_) + (kWindowsPathRules ? "\\" : "/"); }

    // `name` is UTF-8, as the kit's own file names.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
        const auto file = path_ / PathFromUtf8(name);
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / PathFromUtf8(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path path_;
};

} // namespace kit::test
