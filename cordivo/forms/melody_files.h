#pragma once

// The ring melodies Cordivo keeps for the handset: at most 5 standard MIDI
// files of at most 30720 bytes in MelodyFolder, listed in the melody list,
// which the operation settings dialog and the melody file editor share. Their
// names come from the handset (a melody list reply) and from the user (a file
// added or renamed in the editor); a name forms a path only when it stays in
// the folder it is put in.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

inline constexpr std::size_t kMaxMelodies = 5;
inline constexpr std::uintmax_t kMaxMelodyBytes = 30720;
inline constexpr int kMelodyNameLimit = 64;

// The handset's two built-in melodies; a name the user gives may not be one
// of them (exactly: another letter case is another name).
inline constexpr std::string_view kBuiltInMelody1 = "melody1.mid";
inline constexpr std::string_view kBuiltInMelody2 = "melody2.mid";

// The melodies in MelodyFolder, their names (CP932) in list order.
using MelodyList = std::vector<std::string>;

// The messages of the melody files (UTF-8 here).
inline constexpr std::string_view kMelodyNameInvalidText = "着信メロディファイル名が不正です";
inline constexpr std::string_view kMelodyTooLargeText = "着信メロディのサイズが規定を超えています";
inline constexpr std::string_view kMelodySameNameText = "同じ名前の着信メロディファイルがあります";
inline constexpr std::string_view kFileAccessFailedText = "ファイルのアクセスに失敗しました";
inline constexpr std::string_view kNoFileSelectedText = "ファイルが選択されていません";

// The name rule of a melody the user adds or renames: at most 64
// characters, none of them other than A-Z, a-z, 0-9, "#", "-", ".", "_" and
// "@", and neither "melody1.mid" nor "melody2.mid".
bool IsMelodyName(std::string_view cp932Name);

// Makes `folder` when it is missing and deletes every file in it. False when
// the folder cannot be made or a file stays.
bool MakeEmptyFolder(const std::filesystem::path& folder);

// Replaces the content of `folder` with copies of `files` (each: the name it
// gets there, and its source). The copies are made in a new folder beside it
// first, which then takes the old folder's place, so the folder holds either
// all of its old files or all of the new ones. False (folder unchanged) when
// a copy or the swap fails.
struct FolderFile {
    std::string name; // CP932
    std::filesystem::path source;
};
bool ReplaceFolderContent(const std::filesystem::path& folder,
                          const std::vector<FolderFile>& files);

} // namespace kit
