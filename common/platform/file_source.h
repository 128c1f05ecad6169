#pragma once

// Files read piece by piece. A read counts only when it reaches the end of the
// file: a read error part way (a failing disk, a share that went away, a folder
// given for a file) is a failure, never a shorter file.
//
// Tests put a source in place of the file with ScopedFileSourceOpener, so that
// every reader of the kit can be shown what it does when a read fails part way.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace kit {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to buffer.size() bytes into `buffer`: how many were read, 0 only
    // at the end of the file; nullopt when the read failed.
    virtual std::optional<std::size_t> Read(std::span<char> buffer) = 0;
};

// `path` opened for reading; nullptr when it cannot be opened.
std::unique_ptr<ByteSource> OpenFileSource(const std::filesystem::path& path);

// Every byte of `source` up to its end; nullopt when a read fails first.
std::optional<std::string> ReadToEnd(ByteSource& source);

using FileSourceOpener = std::function<std::unique_ptr<ByteSource>(const std::filesystem::path&)>;

// For tests: while it lives, OpenFileSource opens every file with `opener`.
// One at a time, installed while no other thread reads files.
class ScopedFileSourceOpener {
public:
    explicit ScopedFileSourceOpener(FileSourceOpener opener);
    ~ScopedFileSourceOpener();
    ScopedFileSourceOpener(const ScopedFileSourceOpener&) = delete;
    ScopedFileSourceOpener& operator=(const ScopedFileSourceOpener&) = delete;

private:
    FileSourceOpener opener_;
};

} // namespace kit
