#pragma once

// A scratch file holding one fuzz input, for the readers that take a path;
// removed again when the run ends (libFuzzer may end the process without
// running exit handlers, so nothing is left for later).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace kit::fuzz {

class ScratchFile {
public:
    ScratchFile(const char* name, const std::uint8_t* data, std::size_t size)
        : path_(Folder() / (ProcessTag() + "-" + name)) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    // Memory-backed when the system has it: runs write and rename a file each.
    static std::filesystem::path Folder() {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) {
            return "/dev/shm";
        }
        return std::filesystem::temp_directory_path();
    }

    // Keeps fuzzers that run side by side apart.
    static const std::string& ProcessTag() {
        static const std::string tag = std::to_string(std::random_device{}());
        return tag;
    }

    std::filesystem::path path_;
};

} // namespace kit::fuzz
