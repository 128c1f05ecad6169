#pragma once

// The melody file editor "着信メロディファイル編集" (template 138) and its
// rename box "ファイル名の変更" (template 149) as plain rules. The editor works
// on copies in MelodyWorkFolder; MelodyFolder changes only when the editor is
// closed with "決定" (Apply), so "ｷｬﾝｾﾙ" changes nothing.
//
// Every operation that fails leaves the work list as it was and says why
// with one of the texts of melody_files.h (CP932).

#include "cordivo/forms/melody_files.h"
#include "cordivo/link/work_folders.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Controls of template 138 and of the rename box, template 149 (their IDs).
enum MelodyEditorControl : int {
    kMelodyList = 1044,
    kMelodyAdd = 1048,
    kMelodyDelete = 1049,
    kMelodyRename = 5,
    kMelodyDecide = 1,
    kRenameOldName = 1077,
    kRenameNewName = 1078,
};

// The list's columns: "ファイル名" and "サイズ" (bytes, right-aligned).
inline constexpr int kMelodyNameColumnWidth = 200;
inline constexpr int kMelodySizeColumnWidth = 100;

struct MelodyWorkFile {
    std::string name; // CP932
    std::uintmax_t size = 0;
    bool operator==(const MelodyWorkFile&) const = default;
};

// What the rename box's "OK" does with a new name.
enum class RenameCheck {
    Unchanged, // the old name again: the box closes, nothing changes
    Rename,    // the box closes and the file is renamed
    Invalid,   // "着信メロディファイル名が不正です"; the box stays open
};
// The new name passes the melody name rule, has at least 5 characters and
// ends in ".MID" in any letter case.
RenameCheck CheckRename(std::string_view oldName, std::string_view newName);

class MelodyEditorForm {
public:
    explicit MelodyEditorForm(WorkFolders folders);

    // Opening: MelodyWorkFolder is made (when missing) and emptied, and each
    // melody of the list is copied into it from MelodyFolder. An error
    // message when a melody cannot be copied; the editor then does not open,
    // so no melody can be lost by "決定".
    std::optional<std::string> Open(const MelodyList& melodies);

    const std::vector<MelodyWorkFile>& files() const { return files_; }
    // "ﾌｧｲﾙ追加" is possible while fewer than 5 files are listed.
    bool CanAdd() const { return files_.size() < kMaxMelodies; }

    // "ﾌｧｲﾙ追加" with the chosen file: `cp932Name` is its name, `chosen` its
    // path. Checked in this order: ".MID" at the end in any letter case,
    // smaller than 30721 bytes, no listed file of exactly that name, the
    // melody name rule; then copied into the work folder and listed last.
    std::optional<std::string> Add(std::string_view cp932Name, const std::filesystem::path& chosen);
    // "ﾌｧｲﾙ削除" of the selected row (nullopt: none selected).
    std::optional<std::string> Delete(std::optional<int> row);
    // "ﾌｧｲﾙ名変更" of the selected row: whether the rename box may open.
    std::optional<std::string> CanRename(std::optional<int> row) const;
    // After the rename box: the work file takes the new name. Fails when a
    // file of that name is already there.
    std::optional<std::string> Rename(int row, std::string_view newName);

    // "決定": MelodyFolder holds exactly the listed files, in place of what
    // it held. The new melody list; nullopt when MelodyFolder could not be
    // replaced, and it is then unchanged.
    std::optional<MelodyList> Apply() const;

private:
    std::optional<std::filesystem::path> WorkPath(std::string_view name) const;

    WorkFolders folders_;
    std::vector<MelodyWorkFile> files_;
};

} // namespace kit
