#include "common/platform/atomic_file.h"

#include "common/platform/file_source.h"

#include <atomic>
#include <fstream>
#include <system_error>

namespace kit {
namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    const auto source = OpenFileSource(path);
    if (!source) {
        return std::nullopt;
    }
    return ReadToEnd(*source);
}

bool ReplaceFileAtomically(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    const bool exists = !ec && fs::exists(status);
    if (exists && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        return false;
    }

    // A name unique within this process; the directory is the target's, so the
    // final rename never crosses file systems.
    static std::atomic<unsigned> counter{0};
    fs::path temporary = path;
    temporary += ".new" + std::to_string(counter.fetch_add(1));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    if (exists) {
        fs::permissions(temporary, status.permissions(), ec);
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace kit
