#pragma once

// The operation settings dialog "ＩＰコードレス動作設定" (template 132) as plain
// data: which entry each list shows for the stored [Etc] values, the melody
// lists, the checks of "更新" in their order, and what is sent: the data
// file, the melodies and the end marker. The dialog only moves list indexes
// and texts between its widgets and an OperationForm.

#include "cordivo/data/section_values.h"
#include "cordivo/forms/form_checks.h"
#include "cordivo/forms/melody_files.h"
#include "cordivo/forms/settings_exchange.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Controls of template 132 (their IDs).
enum OperationControl : int {
    kOpMannerRingVolume = 1018,
    kOpMannerMailVolume = 1024,
    kOpMannerVibrator = 1021,
    kOpRingSound = 1019,
    kOpMailSound = 1031,
    kOpRingMelody = 1022,
    kOpMailMelody = 1025,
    kOpEditMelodies = 1030,
    kOpRingVibrator = 1017,
    kOpMailVibrator = 1020,
    kOpLockNumber = 1068,
    kOpPowerSave = 1069,
    kOpQuickMode = 1027,
    kOpKeyTouch = 1026,
    kOpTenNumber = 1070,
    kOpUpdate = 1066,
};

// Edit limits (typing only).
inline constexpr int kLockNumberLimit = 4;
inline constexpr int kTenNumberLimit = 3;

// The texts of the dialog (UTF-8 here).
inline constexpr std::string_view kOpFetchingText = "動作設定データ取得中";
inline constexpr std::string_view kOpUpdatingText = "動作設定データ更新中";
inline constexpr std::string_view kMelodyNotChosenText =
    "着信メロディファイルが選択されていません。";
inline constexpr std::string_view kNoMelodyEntry = "未選択";

// The exchange of this dialog: the operation data file in DataFolder, kind 5
// (the link also fetches the handset's melodies into MelodyFolder).
SettingsExchangePlan OperationExchange();

// What the controls show, and what the user left in them: the index of each
// list's entry and the two edits' texts (CP932).
//  - volumes: "OFF", "1", "2", "3";
//  - "バイブレータ", "省電力モード", "クイックモード", "キータッチトーン",
//    "メール着信音": "OFF", "ON"; "電話着信音": "共通着信音", "ユーザ設定";
//  - vibrator patterns: "OFF", "パターン１", "パターン２", "パターン３";
//  - melodies: the entries of MelodyEntries().
struct OperationControls {
    int mannerRingVolume = 0;
    int mannerMailVolume = 0;
    int mannerVibrator = 0;
    int ringSound = 0;
    int mailSound = 0;
    int ringMelody = 0;
    int mailMelody = 0;
    int ringVibrator = 0;
    int mailVibrator = 0;
    std::string lockNumber;
    int powerSave = 0;
    int quickMode = 0;
    int keyTouch = 0;
    std::string tenNumber;
    bool operator==(const OperationControls&) const = default;
};

// What "更新" sends: the data file, each melody of the melody list from
// MelodyFolder, and the end marker; `melodyBytes` is the melodies' total size.
struct OperationSend {
    std::vector<TransferEntry> entries;
    std::uint32_t melodyBytes = 0;
};

class OperationForm {
public:
    // The values of a fetched file and the melodies fetched with it. A
    // stored melody that is neither in the list nor built in (a melody that
    // was not fetched) is forgotten: its list shows "未選択".
    void Load(const EtcValues& values, MelodyList melodies);
    const EtcValues& values() const { return values_; }
    const MelodyList& melodies() const { return melodies_; }

    // The entries of both melody lists (CP932): "未選択", the melodies in
    // list order, "melody1.mid", "melody2.mid".
    std::vector<std::string> MelodyEntries() const;

    OperationControls View() const;

    // "更新": checks and stores the controls in their order (lock number, TEN
    // number, the lists; a melody is required where its ring tone asks for
    // one); the first failure stops, with the steps before it stored. An
    // edit's text that is still the loaded value is not checked.
    std::optional<FormFailure> Store(const OperationControls& controls);

    // After the melody editor's "決定": the new melody list. The two lists
    // keep the melodies selected at `ringIndex` and `mailIndex` where still
    // present; a list whose melody is gone shows "未選択" and its stored name
    // is emptied. The controls' new melody indexes.
    OperationControls ReplaceMelodies(MelodyList melodies, const OperationControls& shown);

    // The send of "更新" once the data file is written: `dataFile` first,
    // then the melodies from `melodyFolder`, then the end marker created
    // there (left out when it cannot be created). nullopt when a melody file
    // is missing.
    std::optional<OperationSend> Send(const TransferEntry& dataFile,
                                      const std::filesystem::path& melodyFolder) const;

private:
    int MelodyIndex(std::string_view name) const;
    std::string MelodyAt(int index) const;

    EtcValues loaded_; // as Load left them
    EtcValues values_;
    MelodyList melodies_;
};

} // namespace kit
