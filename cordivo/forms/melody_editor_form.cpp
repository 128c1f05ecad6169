/*
 * Keeps the editor's list of work files in files_, mirroring the copies in the work folder. Open
 * fills both from the melody folder. Add, Delete and Rename change a file and its entry together,
 * and Apply replaces the melody folder's content with the listed work files. Each failure returns
 * a CP932 message converted from one of the UTF-8 texts.
 */
#include "cordivo/forms/melody_editor_form.h"

#include "common/platform/path_text.h"
#include "common/text/cp932.h"

#include <algorithm>
#include <system_error>

namespace kit {
namespace {

namespace fs = std::filesystem;

bool EndsInMid(std::string_view name) {
    // Only the last four bytes are upper-cased and compared, so "tune.mid" and "TUNE.Mid" both
    // match; a name shorter than four bytes never does.
    return name.size() >= 4 && AsciiUpper(name.substr(name.size() - 4)) == ".MID";
}

std::string Failure(std::string_view utf8Text) {
    return Sjis(utf8Text);
}

} // namespace

RenameCheck CheckRename(std::string_view oldName, std::string_view newName) {
    // The unchanged case is tested before the name rule, so an old name that breaks the rule can
    // still be kept.
    if (newName == oldName) {
        return RenameCheck::Unchanged;
    }
    // Five bytes at least means something comes before ".MID", so ".mid" alone is invalid.
    return IsMelodyName(newName) && newName.size() >= 5 && EndsInMid(newName)
               ? RenameCheck::Rename
               : RenameCheck::Invalid;
}

MelodyEditorForm::MelodyEditorForm(WorkFolders folders) : folders_(std::move(folders)) {}

std::optional<fs::path> MelodyEditorForm::WorkPath(std::string_view name) const {
    const fs::path& folder = folders_.melodyWorkFolder;
    // The result is nullopt when the work folder is unset, and also when FileInFolder gives no
    // path for the name.
    return folder.empty() ? std::nullopt : FileInFolder(folder, name);
}

std::optional<std::string> MelodyEditorForm::Open(const MelodyList& melodies) {
    files_.clear();
    const fs::path& workFolder = folders_.melodyWorkFolder;
    const fs::path& melodyFolder = folders_.melodyFolder;
    // Emptying the folder first means it holds only the files copied below.
    if (workFolder.empty() || melodyFolder.empty() || !MakeEmptyFolder(workFolder)) {
        return Failure(kFileAccessFailedText);
    }
    for (const std::string& name : melodies) {
        const auto source = FileInFolder(melodyFolder, name);
        const auto target = FileInFolder(workFolder, name);
        std::error_code ec;
        if (!source || !target ||
            !fs::copy_file(*source, *target, fs::copy_options::overwrite_existing, ec)) {
            files_.clear();
            return Failure(kFileAccessFailedText);
        }
        // The size listed is the size of the copy in the work folder.
        files_.push_back({name, fs::file_size(*target, ec)});
    }
    return std::nullopt;
}

std::optional<std::string> MelodyEditorForm::Add(std::string_view cp932Name,
                                                 const fs::path& chosen) {
    // A full list of 5 files reports the file-access text.
    if (!CanAdd()) {
        return Failure(kFileAccessFailedText);
    }
    if (!EndsInMid(cp932Name)) {
        return Failure(kMelodyNameInvalidText);
    }
    std::error_code ec;
    const auto size = fs::file_size(chosen, ec);
    if (ec) {
        return Failure(kFileAccessFailedText);
    }
    // 30720 bytes is accepted; 30721 fails.
    if (size > kMaxMelodyBytes) {
        return Failure(kMelodyTooLargeText);
    }
    // The duplicate check comes before the name rule, so a duplicate that also has invalid
    // characters reports the same-name text.
    if (std::any_of(files_.begin(), files_.end(), [&](const MelodyWorkFile& file) {
            return SameCp932FileName(file.name, cp932Name);
        })) {
        return Failure(kMelodySameNameText);
    }
    if (!IsMelodyName(cp932Name)) {
        return Failure(kMelodyNameInvalidText);
    }
    const auto target = WorkPath(cp932Name);
    // overwrite_existing lets the copy replace an unlisted file of that name left in the work
    // folder.
    if (!target || !fs::copy_file(chosen, *target, fs::copy_options::overwrite_existing, ec)) {
        return Failure(kFileAccessFailedText);
    }
    // The size recorded is the chosen file's size, read before copying.
    files_.push_back({std::string(cp932Name), size});
    return std::nullopt;
}

std::optional<std::string> MelodyEditorForm::Delete(std::optional<int> row) {
    // A negative or past-the-end row counts as no selection.
    if (!row || *row < 0 || static_cast<std::size_t>(*row) >= files_.size()) {
        return Failure(kNoFileSelectedText);
    }
    const auto path = WorkPath(files_[*row].name);
    std::error_code ec;
    if (!path || !fs::remove(*path, ec)) {
        return Failure(kFileAccessFailedText);
    }
    files_.erase(files_.begin() + *row);
    return std::nullopt;
}

std::optional<std::string> MelodyEditorForm::CanRename(std::optional<int> row) const {
    if (!row || *row < 0 || static_cast<std::size_t>(*row) >= files_.size()) {
        return Failure(kNoFileSelectedText);
    }
    return std::nullopt;
}

std::optional<std::string> MelodyEditorForm::Rename(int row, std::string_view newName) {
    // CanRename returns a message for a bad row, so the row is checked again here even after the
    // rename box was allowed to open.
    if (CanRename(row)) {
        return Failure(kNoFileSelectedText);
    }
    MelodyWorkFile& file = files_[row];
    // The exact old name changes nothing, as with RenameCheck::Unchanged.
    if (file.name == newName) {
        return std::nullopt;
    }
    const auto from = WorkPath(file.name);
    const auto to = WorkPath(newName);
    std::error_code ec;
    // A file of the new name stays as it is: renaming never replaces one. A
    // new name that differs only in letter case names the renamed file itself
    // where the file system ignores case, and that rename goes ahead.
    const bool sameFile = SameCp932FileName(file.name, newName);
    // An error from exists also fails, so a target whose presence cannot be determined is never
    // renamed onto.
    if (!from || !to || (!sameFile && (fs::exists(*to, ec) || ec))) {
        return Failure(kFileAccessFailedText);
    }
    if (sameFile) {
        // Some file systems that ignore case keep the old spelling when a
        // file is renamed onto itself: go through a name of its own.
        fs::path aside = *from;
        aside += ".renaming";
        fs::rename(*from, aside, ec);
        if (!ec) {
            fs::rename(aside, *to, ec);
            if (ec) {
                std::error_code back;
                // The file goes back to its old name if the second step fails. An error from this
                // step is ignored, and ec still holds the failure that caused it.
                fs::rename(aside, *from, back);
            }
        }
    } else {
        fs::rename(*from, *to, ec);
    }
    // ec is set by whichever rename failed; the list entry then keeps its old name.
    if (ec) {
        return Failure(kFileAccessFailedText);
    }
    file.name = std::string(newName);
    return std::nullopt;
}

std::optional<MelodyList> MelodyEditorForm::Apply() const {
    const fs::path& melodyFolder = folders_.melodyFolder;
    if (melodyFolder.empty()) {
        return std::nullopt;
    }
    // Every path is resolved before anything is copied, so a name that gives no path leaves the
    // melody folder untouched.
    std::vector<FolderFile> copies;
    MelodyList melodies;
    for (const MelodyWorkFile& file : files_) {
        const auto source = WorkPath(file.name);
        if (!source) {
            return std::nullopt;
        }
        copies.push_back({file.name, *source});
        melodies.push_back(file.name);
    }
    if (!ReplaceFolderContent(melodyFolder, copies)) {
        return std::nullopt;
    }
    // The returned list follows files_ order, the order the editor shows.
    return melodies;
}

} // namespace kit
