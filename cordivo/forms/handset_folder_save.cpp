#include "cordivo/forms/handset_folder_save.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& folder, const char* suffix) {
    fs::path named = folder;
    named += suffix;
    return named;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

void RemoveAll(const fs::path& path) {
    std::error_code error;
    fs::remove_all(path, error);
}

} // namespace

HandsetFolderSave::HandsetFolderSave(fs::path folder)
    : folder_(folder.has_filename() ? std::move(folder) : folder.parent_path()),
      aside_(WithSuffix(folder_, ".previous")) {}

bool HandsetFolderSave::Begin() {
    std::error_code error;
    RemoveAll(WithSuffix(folder_, ".discard"));
    if (Exists(aside_)) {
        RemoveAll(folder_); // a save that did not end
    } else if (Exists(folder_)) {
        fs::rename(folder_, aside_, error);
        if (error) {
            return false;
        }
    }
    fs::create_directories(folder_, error);
    if (error) {
        Rollback();
        return false;
    }
    return true;
}

void HandsetFolderSave::Commit() {
    if (!Exists(aside_)) {
        return;
    }
    // Renamed first, so that the earlier save is never seen half removed.
    const fs::path discard = WithSuffix(folder_, ".discard");
    std::error_code error;
    fs::rename(aside_, discard, error);
    RemoveAll(error ? aside_ : discard);
}

void HandsetFolderSave::Rollback() {
    RemoveAll(folder_);
    if (Exists(aside_)) {
        std::error_code error;
        fs::rename(aside_, folder_, error);
    }
}

} // namespace kit
