/*
 * Fetches a new handset save into a sibling folder, named after the target with ".partial"
 * appended, and swaps it in with ReplaceFolder only on Commit. Begin must come first. Rollback, or
 * a failed Commit, deletes the partial folder.
 */
#include "cordivo/forms/handset_folder_save.h"

#include "common/platform/folder_replace.h"

#include <system_error>

namespace kit {
namespace {

namespace fs = std::filesystem;

fs::path Partial(const fs::path& folder) {
    fs::path partial = folder;
    partial += ".partial";
    return partial;
}

} // namespace

// A path ending in a separator has no filename, so its parent is used instead; otherwise "dir/"
// would give "dir/.partial" inside the folder rather than "dir.partial" beside it. partial_ is
// built from folder_, which works because folder_ is declared first.
HandsetFolderSave::HandsetFolderSave(fs::path folder)
    : folder_(folder.has_filename() ? std::move(folder) : folder.parent_path()),
      partial_(Partial(folder_)) {}

bool HandsetFolderSave::Begin() {
    // The recovery runs before anything is deleted, so an earlier save set aside by an interrupted
    // swap is back in place first.
    RecoverReplacedFolder(folder_);
    std::error_code error;
    fs::remove_all(partial_, error);
    // create_directories would return false for a folder that already exists, but remove_all has
    // just cleared it, so false here means it could not be made.
    return !error && fs::create_directories(partial_, error) && !error;
}

bool HandsetFolderSave::Commit() {
    if (ReplaceFolder(partial_, folder_)) {
        return true;
    }
    Rollback();
    return false;
}

void HandsetFolderSave::Rollback() {
    std::error_code error;
    fs::remove_all(partial_, error);
}

} // namespace kit
