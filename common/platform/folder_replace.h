#pragma once

// A folder replaced as a whole: the new folder is made complete beside the old
// one and then takes its place, so that the folder holds either all of its old
// files or all of the new ones.

#include <filesystem>

namespace kit {

// `target` + ".old": where ReplaceFolder keeps the earlier folder while the
// new one takes its name.
std::filesystem::path ReplacedFolderAside(const std::filesystem::path& target);

// Puts the complete folder `replacement` in the place of `target` (or makes it
// `target` when there is none): `target` moves aside, `replacement` takes its
// name, and the earlier folder is removed. False when a rename fails; `target`
// is then as it was and `replacement` still there. A run that ends between the
// two renames leaves the earlier folder aside; RecoverReplacedFolder puts it
// back.
bool ReplaceFolder(const std::filesystem::path& replacement, const std::filesystem::path& target);

// Undoes a ReplaceFolder that did not end: when `target` is missing and the
// earlier folder is still aside, it takes its name again. A folder aside
// beside a `target` that exists is older than it and is removed.
void RecoverReplacedFolder(const std::filesystem::path& target);

} // namespace kit
