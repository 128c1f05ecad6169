/*
 * Checks a folder saved from some handset and builds the file lists for saving and updating a
 * set-up. CheckSavedFolder takes the source identifier from the folder's name, requires the five
 * data files and collects the melodies; the SavedSetup it returns then feeds MergeSavedSetup,
 * WriteMergedSetup and UpdateSendTransfers, together with the connected handset's fetched wireless
 * and mail files, which these three take at indexes 0 and 1. The order of kSavedFiles fixes the
 * order of the save list and, index by index with kMissingFileTexts, the message for a missing
 * file.
 */
#include "cordivo/forms/save_update_form.h"

#include "common/platform/path_text.h"
#include "common/text/cp932.h"
#include "cordivo/data/data_files.h"
#include "cordivo/data/saved_setup_merge.h"
#include "cordivo/data/section_files.h"
#include "cordivo/link/local_file_size.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace kit {
namespace {

namespace fs = std::filesystem;

constexpr std::array<DataFile, 5> kSavedFiles{DataFile::Wireless, DataFile::Mail, DataFile::Ipcl,
                                              DataFile::Sys, DataFile::Tel};

// The message of a missing data file, in the order the check tests them.
constexpr std::array<std::string_view, 5> kMissingFileTexts{
    "指定したフォルダには無線設置データファイルがありません",
    "指定したフォルダにはメール設定データファイルがありません",
    "指定したフォルダには動作設定データファイルがありません",
    "指定したフォルダにはネットワーク設定データファイルがありません",
    "指定したフォルダにはアドレス帳データファイルがありません",
};
constexpr std::string_view kNotASavedFolderText =
    "ＩＰｺｰﾄﾞﾚｽ電話機の設定保存フォルダではありません";
constexpr std::string_view kTooManyMelodiesText =
    "指定したフォルダ内の着信メロディの数が規定値を越えています\nフォルダ内のファイルを削除してくだ"
    "さい";

constexpr std::string_view kFolderPrefix = "IPCL";
// With the prefix, a saved folder's name is exactly 16 bytes, such as "IPCL0123456789AB".
constexpr std::size_t kIdentifierLength = 12;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The identifier named by a saved folder: "IPCL" + 12 hexadecimal digits.
std::optional<std::string> SourceIdentifier(const fs::path& folder) {
    const auto cp932Name = Cp932FileName(folder);
    // A folder name that cannot be turned into CP932 is refused as not a saved folder.
    if (!cp932Name) {
        return std::nullopt;
    }
    const std::string_view name = *cp932Name;
    // The prefix must be upper case, while the digits may be in either case and are kept as
    // written.
    if (name.size() != kFolderPrefix.size() + kIdentifierLength ||
        name.substr(0, kFolderPrefix.size()) != kFolderPrefix) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(kFolderPrefix.size());
    if (!std::all_of(digits.begin(), digits.end(), IsHexDigit)) {
        return std::nullopt;
    }
    return std::string(digits);
}

bool IsRegularFile(const fs::path& path) {
    // The error_code overload makes a path that cannot be examined count as not a regular file
    // instead of throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The extension of a file name in any case of its ASCII letters.
bool HasExtension(const fs::path& path, std::u16string_view extension) {
    // Only A to Z are lowered, so ".MID" and ".Mid" match; extension() of "a.mid.bak" is ".bak",
    // so that file is no melody.
    std::u16string actual = path.extension().u16string();
    for (auto& c : actual) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return actual == extension;
}

// The melodies of a saved folder: "*.mid" first, then "*.midi", each in name
// order. A name the handset could not be told (one CP932 cannot hold) is not a
// melody of the set-up.
std::vector<TransferEntry> MelodiesIn(const fs::path& folder) {
    std::vector<TransferEntry> melodies;
    // Two passes put every ".mid" file before any ".midi" file, so "b.mid" comes before "a.midi".
    for (std::u16string_view extension :
         {std::u16string_view(u".mid"), std::u16string_view(u".midi")}) {
        std::vector<TransferEntry> found;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (!IsRegularFile(it->path()) || !HasExtension(it->path(), extension)) {
                continue;
            }
            if (auto name = Cp932FileName(it->path())) {
                found.push_back({std::move(*name), it->path()});
            }
        }
        std::sort(found.begin(), found.end(), [](const TransferEntry& a, const TransferEntry& b) {
            // std::string compares its bytes as unsigned values, so the names sort in CP932 byte
            // order.
            return a.handsetName < b.handsetName;
        });
        melodies.insert(melodies.end(), found.begin(), found.end());
    }
    return melodies;
}

SavedFolderCheck Refused(std::string_view utf8Message) {
    return {std::nullopt, Sjis(utf8Message)};
}

} // namespace

std::optional<std::vector<TransferEntry>> SaveTransfers(const fs::path& folder,
                                                        std::string_view identifier) {
    std::vector<TransferEntry> entries;
    // The first file that cannot be named or placed in the folder ends the work with nullopt; no
    // partial list is returned.
    for (DataFile file : kSavedFiles) {
        const auto name = DataFileName(file, identifier);
        if (!name) {
            return std::nullopt;
        }
        auto path = FileInFolder(folder, *name);
        if (!path) {
            return std::nullopt;
        }
        entries.push_back({*name, std::move(*path)});
    }
    return entries;
}

SavedFolderCheck CheckSavedFolder(const fs::path& givenFolder) {
    // "C:\saves\IPCL…\" and "C:\saves\IPCL…" name the same folder.
    const fs::path folder = givenFolder.has_filename() ? givenFolder : givenFolder.parent_path();
    const auto source = SourceIdentifier(folder);
    if (!source) {
        return Refused(kNotASavedFolderText);
    }
    for (std::size_t i = 0; i < kSavedFiles.size(); ++i) {
        // The loop index picks the message, so only the first file in kSavedFiles order that is
        // absent or not a regular file is reported.
        const auto file = FileInFolder(folder, *DataFileName(kSavedFiles[i], *source));
        if (!file || !IsRegularFile(*file)) {
            return Refused(kMissingFileTexts[i]);
        }
    }
    SavedSetup setup{folder, *source, MelodiesIn(folder)};
    // The count is checked before any size, so six small melodies give the count message.
    if (setup.melodies.size() > kMaxSavedMelodies) {
        return Refused(kTooManyMelodiesText);
    }
    for (const auto& melody : setup.melodies) {
        const auto size = LocalFileSize(melody.pcPath);
        // A melody whose size cannot be read is refused with the same message as one that is too
        // large.
        if (!size || *size > kMaxMelodyBytes) {
            return Refused(kMelodyTooLargeText);
        }
    }
    return {std::move(setup), {}};
}

std::optional<MergedSetup> MergeSavedSetup(const SavedSetup& setup,
                                           const std::vector<TransferEntry>& fetched) {
    const auto saved = [&](DataFile file) {
        return FileInFolder(setup.folder, *DataFileName(file, setup.sourceIdentifier));
    };
    const auto savedWireless = saved(DataFile::Wireless);
    const auto savedMail = saved(DataFile::Mail);
    // Failing to place either saved file gives nullopt, just like an unreadable file.
    if (!savedWireless || !savedMail) {
        return std::nullopt;
    }
    // The handset's own values are read first because they are the defaults for reading the saved
    // files; at() throws when fewer than two files were fetched.
    const auto ownWirelessValues = ReadWirelessSection(fetched.at(0).pcPath);
    const auto ownMailValues = ReadMailSection(fetched.at(1).pcPath);
    if (!ownWirelessValues || !ownMailValues) {
        return std::nullopt;
    }
    // A key that the saved files lack (an earlier handset version wrote
    // them) keeps the connected handset's own value.
    const auto savedWirelessValues = ReadWirelessSection(*savedWireless, *ownWirelessValues);
    const auto savedMailValues = ReadMailSection(*savedMail, *ownMailValues);
    if (!savedWirelessValues || !savedMailValues) {
        return std::nullopt;
    }
    return MergedSetup{MergeSavedWireless(*savedWirelessValues, *ownWirelessValues),
                       MergeSavedMail(*savedMailValues, *ownMailValues)};
}

bool WriteMergedSetup(const MergedSetup& merged, const std::vector<TransferEntry>& fetched) {
    // && stops at the first failure, so when the mail file cannot be written the wireless file is
    // not touched.
    return WriteMailSection(fetched.at(1).pcPath, merged.mail) &&
           WriteWirelessSection(fetched.at(0).pcPath, merged.wireless);
}

std::vector<TransferEntry> UpdateSendTransfers(const SavedSetup& setup,
                                               const std::vector<TransferEntry>& fetched,
                                               const std::optional<fs::path>& endMarker) {
    std::vector<TransferEntry> entries;
    const auto sourceName = [&](DataFile file) {
        return *DataFileName(file, setup.sourceIdentifier);
    };
    // The merged local files go out under handset-side names built from the source identifier, not
    // from the connected handset's own identifier.
    entries.push_back({sourceName(DataFile::Wireless), fetched.at(0).pcPath});
    entries.push_back({sourceName(DataFile::Mail), fetched.at(1).pcPath});
    for (DataFile file : {DataFile::Ipcl, DataFile::Sys, DataFile::Tel}) {
        entries.push_back({sourceName(file), *FileInFolder(setup.folder, sourceName(file))});
    }
    entries.insert(entries.end(), setup.melodies.begin(), setup.melodies.end());
    if (endMarker) {
        entries.push_back({std::string(kEndMarkerFileName), *endMarker});
    }
    return entries;
}

} // namespace kit
