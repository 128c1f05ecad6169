/*
 * Swaps a whole folder by renames. ReplaceFolder moves the old folder to "<target>.old", renames
 * the replacement into place and removes the aside copy. If the second rename fails, it puts the
 * old name back. RecoverReplacedFolder either renames the aside copy back or removes it when a
 * target already exists.
 */
#include "common/platform/folder_replace.h"

#include <system_error>

namespace kit {

namespace fs = std::filesystem;

fs::path ReplacedFolderAside(const fs::path& target) {
    fs::path aside = target;
    aside += ".old";
    return aside;
}

bool ReplaceFolder(const fs::path& replacement, const fs::path& target) {
    const fs::path aside = ReplacedFolderAside(target);
    std::error_code error;
    // An aside folder left by an earlier run is cleared first, so it cannot block the rename of
    // target to that name.
    fs::remove_all(aside, error);
    const bool hadTarget = fs::exists(target, error);
    if (error) {
        return false;
    }
    if (hadTarget) {
        fs::rename(target, aside, error);
        if (error) {
            return false;
        }
    }
    fs::rename(replacement, target, error);
    if (error) {
        std::error_code restored;
        if (hadTarget) {
            fs::rename(aside, target, restored);
        }
        return false;
    }
    fs::remove_all(aside, error); // what stays is removed by the next replace
    return true;
}

void RecoverReplacedFolder(const fs::path& target) {
    const fs::path aside = ReplacedFolderAside(target);
    std::error_code error;
    if (!fs::exists(aside, error)) {
        return;
    }
    const bool hasTarget = fs::exists(target, error);
    if (error) {
        return; // nothing is removed on a guess
    }
    if (hasTarget) {
        fs::remove_all(aside, error);
    } else {
        fs::rename(aside, target, error);
    }
}

} // namespace kit
