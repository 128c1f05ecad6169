#pragma once

// The rules of the options page ("オプション設定"): which file names it takes,
// what kind of file a name stands for, which mixes of selected devices each
// batch accepts, the order of its blocks and the arguments with which it
// hands handsets to Cordivo. The page and skyvane-cli run the same rules.

#include "common/platform/command_argument.h"
#include "common/platform/exit_code.h"
#include "common/settings/shared_settings.h"
#include "skyvane/forms/batch_queue.h"
#include "skyvane/forms/device_choice.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

// The longest file name edit 1007 takes, in bytes.
inline constexpr int kOptionFileNameLimit = 32;

// A file name the page works with: 1 to 32 bytes, each above 32, below 127
// (so no blank and no Japanese character), and a plain name: no "/", "\" or
// ":" and not "." or "..", so that it never leads out of the folder it is
// looked for in.
bool IsValidOptionFileName(std::string_view cp932Name);

// A character typed into edit 1007 that is dropped: codes 32 and below, 127.
bool IsRefusedOptionCharacter(char32_t character);

// A valid name whose last three characters are `extension` ("txt", "ipc",
// "img") in any case; there is no dot in the comparison.
bool HasOptionExtension(std::string_view cp932Name, std::string_view extension);

// A handset data file of Cordivo: the name contains "dat_tel_", "dat_mail_",
// "dat_wireless_", "dat_ipcl_" or "dat_sys_".
bool IsHandsetDataFileName(std::string_view cp932Name);

// The save file of a row: "ST" for kind "ST", "AP" for "AP", "AP20" for any
// other kind, then the MAC text and ".txt".
std::string SaveFileName(std::string_view kindName, std::string_view mac);

// The file a batch works with: its name (CP932), which the rules check and
// the operations get (they look for it in the program folder), and its full
// path, which Cordivo gets.
struct ChosenFile {
    std::string name;
    std::filesystem::path path;
    bool operator==(const ChosenFile&) const = default;
};

// The file of edit 1007: the file last chosen with "ファイル参照" while the edit
// still holds its name, else the name typed into the edit, in the program
// folder.
ChosenFile FileOfEdit(std::string_view cp932EditText, const ChosenFile& lastChosen,
                      const std::filesystem::path& programDirectory);

// Cordivo's arguments (after the program name) for a handset row.
kit::CommandArguments CordivoSaveArguments(const DeviceRow& row);
kit::CommandArguments CordivoUpdateArguments(const DeviceRow& row, const ChosenFile& file);
kit::CommandArguments CordivoProgramArguments(const DeviceRow& row, const ChosenFile& file);

// A handset row that the page hands to Cordivo, waiting until it ends.
struct CordivoHandOver {
    std::string ip; // the row, found again by its IP text
    kit::CommandArguments arguments;
    bool operator==(const CordivoHandOver&) const = default;
};

// A handed-over row is "OK" when Cordivo ran and ended with a code that is
// not negative; not started, a negative code or a crash is "NG".
bool CordivoHandOverSucceeded(const kit::ProgramEnd& end);

// Why a handed-over row is "NG": Cordivo could not be started (61222), it
// reported a failure with a negative code, or it crashed. 0 for "OK".
int CordivoHandOverMessage(const kit::ProgramEnd& end);

// What a batch button does: show `message` and nothing else; or run Cordivo
// for `handsets` in list order, then the blocks it queued (with `progressText`
// in the progress dialog). A batch with neither has `message` 108.
struct OptionsBatch {
    int message = 0;
    std::vector<CordivoHandOver> handsets;
    int progressText = 0;
};

// "設定内容保存": Cordivo mode 3 for every "IPCL" row, then one save block per
// other row, in list order.
OptionsBatch PlanSaveBatch(const SelectedRows& selected, BatchQueue& queue);

// Whether `file` lies in the program folder `programDirectory`: the only
// folder the consoles' restore reads a save file from, by its name alone.
bool IsInProgramFolder(const ChosenFile& file, const std::filesystem::path& programDirectory);

// "設定内容更新": a handset data file goes to Cordivo (mode 4) for "IPCL" rows
// only; a save file "AP20…txt" to "AP2" rows only, "AP…txt"/"ST…txt" to "AP"
// and "ST" rows in any mix; restore blocks for "ST" rows first, then "AP" and
// "AP2" rows, each in list order. A save file chosen outside the program
// folder is refused (61228): the restore would read the program folder's
// file of that name instead, or none. It is not copied in either, as that
// could overwrite a save of that name there.
OptionsBatch PlanUpdateBatch(const SelectedRows& selected, const ChosenFile& file,
                             const std::filesystem::path& programDirectory, BatchQueue& queue);

// "ﾌｧｰﾑｳｪｱﾊﾞｰｼﾞｮﾝｱｯﾌﾟ": an "ipc" program goes to Cordivo (mode 2) for "IPCL" rows
// only; an "img" image to every selected row through the FTP server of
// `settings`.
OptionsBatch PlanFirmwareBatch(const SelectedRows& selected, const ChosenFile& file,
                               const kit::SharedSettings& settings, BatchQueue& queue);

// The stopping rules (a cancel stops every batch): a failed access point stops
// an update; other failures only mark their row.
bool UpdateFailureStops(const BatchRow& row, int messageId);
bool SaveOrFirmwareFailureStops(const BatchRow& row, int messageId);

} // namespace skyvane
