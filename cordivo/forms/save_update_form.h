#pragma once

// Rules of the save and update dialog "設定内容保存・更新" (template 141).
//
// A save fetches the handset's five data files and its melodies into the
// handset's own folder "IPCL" + identifier. An update takes a folder saved
// from some handset (its name carries that handset's identifier, the source
// identifier), fetches the connected handset's wireless and mail files, keeps
// their own part (profiles, mail account) and takes the rest from the saved
// set-up, and sends everything with the source identifier in the handset-side
// names.

#include "cordivo/data/section_values.h"
#include "cordivo/forms/melody_files.h"
#include "cordivo/forms/settings_exchange.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Texts of the dialog besides those of every settings dialog (UTF-8 here).
inline constexpr std::string_view kSavingSetupText = "設定内容保存中";
inline constexpr std::string_view kUpdatingSetupText = "設定内容更新中";
inline constexpr std::string_view kFetchSucceededText = "データの取得に成功しました";
inline constexpr std::string_view kChooseSavedFolderTitle =
    "ＩＰコードレス電話機のデータ保存フォルダを指定して下さい";

// At most this many melodies travel with a saved set-up, each at most
// kMaxMelodyBytes.
inline constexpr std::size_t kMaxSavedMelodies = 5;

// "設定内容保存": the five data files of the handset named `identifier`, in
// the order wireless, mail, ipcl, sys, tel, fetched into `folder` (where the
// save is built, see HandsetFolderSave). nullopt when the identifier cannot
// name a file.
std::optional<std::vector<TransferEntry>> SaveTransfers(const std::filesystem::path& folder,
                                                        std::string_view identifier);

// A saved set-up that passed the folder check.
struct SavedSetup {
    std::filesystem::path folder;        // the saved folder itself
    std::string sourceIdentifier;        // the 12 hexadecimal digits of the folder's name
    std::vector<TransferEntry> melodies; // "*.mid" first, then "*.midi"
    bool operator==(const SavedSetup&) const = default;
};

// The outcome of the folder check: the saved set-up, or the message (CP932)
// of the first rule it breaks.
struct SavedFolderCheck {
    std::optional<SavedSetup> setup;
    std::string message;
};

// Checks a folder (its path may end with a separator), rule by rule: the name
// "IPCL" + 12 hexadecimal digits, the five data files named with those digits
// (wireless, mail, ipcl, sys, tel), at most 5 melodies, each at most 30720
// bytes.
SavedFolderCheck CheckSavedFolder(const std::filesystem::path& folder);

// The merge of a saved set-up into the connected handset's wireless and mail
// files, `fetched` (wireless, mail) as phase 1 of "設定内容更新" fetched them
// into the data folder: the saved set-up's general wireless settings and mail
// servers with the handset's own profiles and mail account. A key the saved
// files lack keeps the handset's own value.
struct MergedSetup {
    WirelessValues wireless;
    MailValues mail;
};

// Reads the four files and merges them; nullopt when one cannot be read.
std::optional<MergedSetup> MergeSavedSetup(const SavedSetup& setup,
                                           const std::vector<TransferEntry>& fetched);

// Writes the merged values into the fetched files, the mail file first. False
// when a file cannot be rewritten (it is left as it was); nothing may be sent
// then.
bool WriteMergedSetup(const MergedSetup& merged, const std::vector<TransferEntry>& fetched);

// Phase 2 of "設定内容更新", in this order: the merged wireless and mail files
// (`fetched`), dat_ipcl, dat_sys and dat_tel of the saved folder, its melodies,
// and the end marker when there is one. The five data files carry the source
// identifier in their handset-side names.
std::vector<TransferEntry>
UpdateSendTransfers(const SavedSetup& setup, const std::vector<TransferEntry>& fetched,
                    const std::optional<std::filesystem::path>& endMarker);

} // namespace kit
