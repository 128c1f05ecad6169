/*
 * Opens files for binary reading behind the ByteSource interface and drains a source into one
 * string. OpenFileSource normally wraps a C stdio FILE in StdioFileSource, which owns and closes
 * it. While a ScopedFileSourceOpener lives, its opener builds every source instead; it is reached
 * through the atomic testOpener. ReadToEnd reads 64 KiB pieces until a read returns 0, and gives
 * nullopt on any read error.
 */
#include "common/platform/file_source.h"

#include <array>
#include <atomic>
#include <cstdio>

namespace kit {
namespace {

// The C library's buffered files tell a read error (ferror) apart from the end
// of the file, which the standard streams do not do reliably.
class StdioFileSource : public ByteSource {
public:
    explicit StdioFileSource(std::FILE* file) : file_(file) {}
    ~StdioFileSource() override { std::fclose(file_); }
    StdioFileSource(const StdioFileSource&) = delete;
    StdioFileSource& operator=(const StdioFileSource&) = delete;

    std::optional<std::size_t> Read(std::span<char> buffer) override {
        // fread returns a short count both at the end of the file and on an error; ferror tells
        // the two apart, and a short count without an error is simply passed on.
        const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file_);
        if (std::ferror(file_)) {
            return std::nullopt;
        }
        return count;
    }

private:
    std::FILE* file_;
};

std::FILE* OpenForBinaryRead(const std::filesystem::path& path) {
#if defined(_WIN32)
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

// Points at the opener_ member of the live ScopedFileSourceOpener; null means real files are
// opened.
std::atomic<const FileSourceOpener*> testOpener{nullptr};

} // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::filesystem::path& path) {
    if (const FileSourceOpener* opener = testOpener.load()) {
        return (*opener)(path);
    }
    std::FILE* file = OpenForBinaryRead(path);
    if (file == nullptr) {
        return nullptr;
    }
    return std::make_unique<StdioFileSource>(file);
}

std::optional<std::string> ReadToEnd(ByteSource& source) {
    std::array<char, 64 * 1024> piece;
    std::string bytes;
    for (;;) {
        const auto count = source.Read(piece);
        if (!count) {
            return std::nullopt;
        }
        if (*count == 0) {
            return bytes;
        }
        bytes.append(piece.data(), *count);
    }
}

ScopedFileSourceOpener::ScopedFileSourceOpener(FileSourceOpener opener)
    : opener_(std::move(opener)) {
    // Only the member's address is stored, so the object must outlive every OpenFileSource call
    // made while it is installed.
    testOpener.store(&opener_);
}

ScopedFileSourceOpener::~ScopedFileSourceOpener() {
    testOpener.store(nullptr);
}

} // namespace kit
