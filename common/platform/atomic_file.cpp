/*
 * Reads a whole file through the file-source layer, and replaces a file by writing a complete
 * temporary file beside it and renaming that over the target. ReplaceFileAtomically refuses a
 * target that IsMarkedReadOnly reports. Otherwise it writes "<path>.new<n>", copies the old
 * permissions onto it and hands it to RenameOver. Once the temporary exists, each failure removes
 * it and leaves the target as it was.
 */
#include "common/platform/atomic_file.h"

#include "common/platform/file_source.h"

#include <atomic>
#include <fstream>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace kit {
namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    const auto source = OpenFileSource(path);
    // A file that cannot be opened gives nullopt, just as a read that fails part way does in
    // ReadToEnd.
    if (!source) {
        return std::nullopt;
    }
    return ReadToEnd(*source);
}

#if defined(_WIN32)

bool IsMarkedReadOnly(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing path (INVALID_FILE_ATTRIBUTES) or a directory counts as not read-only, so a new
    // file may still be created.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool RenameOver(const fs::path& replacement, const fs::path& target) {
    // The replaced file's attributes carry over, as ReplaceFileW keeps them.
    // ReplaceFileW itself is not used: Wine's neither keeps them nor removes
    // its own temporary file when the target is held open.
    constexpr DWORD kCarried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kCarried) != 0) {
        SetFileAttributesW(replacement.c_str(), attributes & kCarried);
    }
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has reached the disk.
    return MoveFileExW(replacement.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

bool IsMarkedReadOnly(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    return !ec && fs::is_regular_file(status) &&
           (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool RenameOver(const fs::path& replacement, const fs::path& target) {
    std::error_code ec;
    fs::rename(replacement, target, ec);
    return !ec;
}

#endif

bool ReplaceFileAtomically(const fs::path& path, std::string_view bytes) {
    if (IsMarkedReadOnly(path)) {
        return false;
    }
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // A failed status gives exists false, so the temporary keeps the permissions it was created
    // with.
    const bool exists = !ec && fs::exists(status);

    // A name unique within this process; the directory is the target's, so the
    // final rename never crosses file systems.
    static std::atomic<unsigned> counter{0};
    fs::path temporary = path;
    // For "a.ini" the first call makes "a.ini.new0" and the next "a.ini.new1".
    temporary += ".new" + std::to_string(counter.fetch_add(1));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // The flush pushes the buffered bytes out, so a failing write shows in the stream state
        // here, before any rename.
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    if (exists) {
        // Copying the permissions is best effort: its error is not checked and the rename goes
        // ahead.
        fs::permissions(temporary, status.permissions(), ec);
    }
    if (!RenameOver(temporary, path)) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace kit
