/*
 * Holds the melody name rule and the folder operations the editor uses. One empties a folder of
 * its files; the other fills a sibling folder with copies and lets a single ReplaceFolder call
 * swap it in for the melody folder.
 */
#include "cordivo/forms/melody_files.h"

#include "common/platform/folder_replace.h"
#include "common/platform/path_text.h"

#include <algorithm>
#include <system_error>

namespace kit {
namespace {

namespace fs = std::filesystem;

bool IsMelodyNameCharacter(char c) {
    // Only these ASCII bytes pass, so a name containing any CP932 double-byte character fails the
    // rule.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '#' ||
           c == '-' || c == '.' || c == '_' || c == '@';
}

// A path beside `folder`, named after it with `suffix`.
fs::path Beside(const fs::path& folder, std::string_view suffix) {
    fs::path beside = folder;
    beside += std::string(suffix);
    return beside;
}

// Copies of `files` in the new folder `fresh`.
bool CopyInto(const fs::path& fresh, const std::vector<FolderFile>& files) {
    std::error_code ec;
    // create_directory returns false when the folder already exists, which is why the caller
    // removes it first.
    if (!fs::create_directory(fresh, ec)) {
        return false;
    }
    for (const FolderFile& file : files) {
        const auto target = FileInFolder(fresh, file.name);
        // Without overwrite options copy_file fails when the target exists, so two entries with
        // the same name fail the whole copy.
        if (!target || !fs::copy_file(file.source, *target, ec)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsMelodyName(std::string_view cp932Name) {
    // The limit counts bytes. The built-in names are compared exactly, so "Melody1.mid" passes.
    return !cp932Name.empty() && cp932Name.size() <= static_cast<std::size_t>(kMelodyNameLimit) &&
           std::all_of(cp932Name.begin(), cp932Name.end(), IsMelodyNameCharacter) &&
           cp932Name != kBuiltInMelody1 && cp932Name != kBuiltInMelody2;
}

bool MakeEmptyFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        return false;
    }
    bool emptied = true;
    fs::directory_iterator entry(folder, ec);
    // Subfolders are left in place and do not count against the result.
    for (; !ec && entry != fs::directory_iterator(); entry.increment(ec)) {
        std::error_code fileError;
        if (!entry->is_directory(fileError)) {
            // remove runs before emptied is read, so every file is tried even after a failure, and
            // emptied stays false once any removal fails.
            emptied = fs::remove(entry->path(), fileError) && emptied;
        }
    }
    // An error while iterating also fails the result.
    return emptied && !ec;
}

bool ReplaceFolderContent(const fs::path& folder, const std::vector<FolderFile>& files) {
    // Recovery comes first, so a folder set aside by an interrupted swap is back before ".new" is
    // cleared.
    RecoverReplacedFolder(folder);
    const fs::path fresh = Beside(folder, ".new");
    std::error_code ec;
    fs::remove_all(fresh, ec);
    if (!CopyInto(fresh, files) || !ReplaceFolder(fresh, folder)) {
        fs::remove_all(fresh, ec);
        return false;
    }
    return true;
}

} // namespace kit
