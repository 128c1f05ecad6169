/*
 * Maps the stored operation values to the operation dialog's list indexes and texts, and back. It
 * also builds the send that carries the data file and every listed melody. Each melody list shows
 * a "none" entry, then the melody list in order, then the two built-in melodies, so its indexes
 * depend on melodies_; ReplaceMelodies re-maps the selections when the editor changes that list.
 * Load keeps loaded_ as the reference for unchanged edits, while Store writes values_ in order and
 * stops at the first failure.
 */
#include "cordivo/forms/operation_form.h"

#include "common/platform/path_text.h"
#include "common/text/cp932.h"
#include "cordivo/data/data_files.h"
#include "cordivo/link/local_file_size.h"

#include <algorithm>

namespace kit {
namespace {

// "1", "2", "3" select entries 1 to 3; anything else "OFF".
int VolumeIndex(const std::string& stored) {
    // "2" gives 2; "0", "" or any other text gives 0.
    return stored == "1" ? 1 : stored == "2" ? 2 : stored == "3" ? 3 : 0;
}

// The patterns are stored as "2", "3", "4"; anything else (a "1" too) "OFF".
int PatternIndex(const std::string& stored) {
    return stored == "2" ? 1 : stored == "3" ? 2 : stored == "4" ? 3 : 0;
}

std::string PatternValue(int index) {
    // Index 2 stores "3". Index 0, or any index out of range, stores "0", so a loaded "1" is
    // stored back as "0".
    return index >= 1 && index <= 3 ? std::to_string(index + 1) : "0";
}

std::string VolumeValue(int index) {
    return index >= 1 && index <= 3 ? std::to_string(index) : "0";
}

std::string OnOffValue(int index) {
    return index == 0 ? "0" : "1";
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsLockNumber(std::string_view text) {
    // Empty, or exactly four digits with leading zeros allowed, such as "0123".
    return text.empty() || (text.size() == 4 && AllDigits(text));
}

// Empty counts as 0.
bool IsTenNumber(std::string_view text) {
    // At most three digits with no leading zero: "999" passes, while "1000" and "007" fail.
    return text.empty() || IsPlainNumber(text, 0, 999);
}

} // namespace

SettingsExchangePlan OperationExchange() {
    return {
        {DataFile::Ipcl}, ExchangeFolder::Data, kKindMelodies, kOpFetchingText, kOpUpdatingText};
}

void OperationForm::Load(const EtcValues& values, MelodyList melodies) {
    values_ = values;
    melodies_ = std::move(melodies);
    // A stored name that is neither listed nor built in is cleared before loaded_ is copied. The
    // dialog then shows "none", and the unknown name is not written back.
    for (std::string* stored : {&values_.ringSoundFile, &values_.mailSoundFile}) {
        if (MelodyIndex(*stored) == 0) {
            stored->clear();
        }
    }
    loaded_ = values_;
}

std::vector<std::string> OperationForm::MelodyEntries() const {
    // Entry 0 is the "none" text, converted to CP932 like the melody names.
    std::vector<std::string> entries{Sjis(kNoMelodyEntry)};
    entries.insert(entries.end(), melodies_.begin(), melodies_.end());
    entries.emplace_back(kBuiltInMelody1);
    entries.emplace_back(kBuiltInMelody2);
    return entries;
}

int OperationForm::MelodyIndex(std::string_view name) const {
    if (name.empty()) {
        return 0;
    }
    // Listed names are searched first, so a listed melody that has a built-in name gets its list
    // index.
    const auto found = std::find(melodies_.begin(), melodies_.end(), name);
    const int count = static_cast<int>(melodies_.size());
    if (found != melodies_.end()) {
        return static_cast<int>(found - melodies_.begin()) + 1;
    }
    if (name == kBuiltInMelody1) {
        return count + 1;
    }
    if (name == kBuiltInMelody2) {
        return count + 2;
    }
    return 0;
}

std::string OperationForm::MelodyAt(int index) const {
    const int count = static_cast<int>(melodies_.size());
    if (index >= 1 && index <= count) {
        return melodies_[index - 1];
    }
    if (index == count + 1) {
        return std::string(kBuiltInMelody1);
    }
    if (index == count + 2) {
        return std::string(kBuiltInMelody2);
    }
    return {};
}

OperationControls OperationForm::View() const {
    OperationControls view;
    view.mannerRingVolume = VolumeIndex(values_.mannerRingVol);
    view.mannerMailVolume = VolumeIndex(values_.mannerMailVol);
    view.mannerVibrator = values_.mannerVibrator == "0" ? 0 : 1;
    view.ringSound = values_.ringSound == "1" ? 1 : 0;
    view.mailSound = values_.mailSound == "1" ? 1 : 0;
    view.ringMelody = MelodyIndex(values_.ringSoundFile);
    view.mailMelody = MelodyIndex(values_.mailSoundFile);
    view.ringVibrator = PatternIndex(values_.ringVibrator);
    view.mailVibrator = PatternIndex(values_.mailVibrator);
    view.lockNumber = values_.lockNo;
    view.powerSave = values_.powerSaveMode == "0" ? 0 : 1;
    view.quickMode = values_.quickMode == "1" ? 1 : 0;
    view.keyTouch = values_.keyTouch == "1" ? 1 : 0;
    view.tenNumber = values_.ten;
    return view;
}

std::optional<FormFailure> OperationForm::Store(const OperationControls& controls) {
    // An edit's text still as loaded goes back as it was loaded, unchecked.
    if (controls.lockNumber != loaded_.lockNo && !IsLockNumber(controls.lockNumber)) {
        return Invalid(kOpLockNumber);
    }
    values_.lockNo = controls.lockNumber;
    if (controls.tenNumber != loaded_.ten && !IsTenNumber(controls.tenNumber)) {
        return Invalid(kOpTenNumber);
    }
    values_.ten = controls.tenNumber;

    values_.mannerRingVol = VolumeValue(controls.mannerRingVolume);
    values_.mannerMailVol = VolumeValue(controls.mannerMailVolume);
    values_.mannerVibrator = OnOffValue(controls.mannerVibrator);
    values_.ringSound = OnOffValue(controls.ringSound);
    values_.mailSound = OnOffValue(controls.mailSound);

    // An index resolves to its name; 0 or an out-of-range index gives an empty name, which fails
    // only while the sound is on.
    values_.ringSoundFile = MelodyAt(controls.ringMelody);
    if (values_.ringSound == "1" && values_.ringSoundFile.empty()) {
        // The fields stored above stay stored, including the empty melody name.
        return FormFailure{kOpRingMelody, Sjis(kMelodyNotChosenText)};
    }
    values_.mailSoundFile = MelodyAt(controls.mailMelody);
    if (values_.mailSound == "1" && values_.mailSoundFile.empty()) {
        return FormFailure{kOpMailMelody, Sjis(kMelodyNotChosenText)};
    }

    values_.ringVibrator = PatternValue(controls.ringVibrator);
    values_.mailVibrator = PatternValue(controls.mailVibrator);
    values_.powerSaveMode = OnOffValue(controls.powerSave);
    values_.quickMode = OnOffValue(controls.quickMode);
    values_.keyTouch = OnOffValue(controls.keyTouch);
    return std::nullopt;
}

OperationControls OperationForm::ReplaceMelodies(MelodyList melodies,
                                                 const OperationControls& shown) {
    // Names are read through the old list before it is replaced, then looked up in the new one.
    // With three listed melodies the first built-in is index 4; after a list of two it becomes 3.
    // A removed melody drops to 0 and its stored name is cleared.
    const std::string ring = MelodyAt(shown.ringMelody);
    const std::string mail = MelodyAt(shown.mailMelody);
    melodies_ = std::move(melodies);
    OperationControls kept = shown;
    kept.ringMelody = MelodyIndex(ring);
    kept.mailMelody = MelodyIndex(mail);
    if (kept.ringMelody == 0) {
        values_.ringSoundFile.clear();
    }
    if (kept.mailMelody == 0) {
        values_.mailSoundFile.clear();
    }
    return kept;
}

std::optional<OperationSend> OperationForm::Send(const TransferEntry& dataFile,
                                                 const std::filesystem::path& melodyFolder) const {
    OperationSend send;
    // The data file is always the first entry.
    send.entries.push_back(dataFile);
    if (melodyFolder.empty()) {
        return std::nullopt;
    }
    std::uint64_t total = 0;
    for (const std::string& name : melodies_) {
        const auto path = FileInFolder(melodyFolder, name);
        // A melody whose path or size cannot be found fails the whole send.
        const auto size = path ? LocalFileSize(*path) : std::nullopt;
        if (!size) {
            return std::nullopt;
        }
        total += *size;
        send.entries.push_back({name, *path});
    }
    // melodyBytes counts only the melody files, not the data file or the end marker.
    send.melodyBytes = static_cast<std::uint32_t>(total);
    // The end marker goes last, after the melodies. When no marker file is created, the send goes
    // without one.
    if (auto marker = CreateEndMarkerFile(melodyFolder)) {
        send.entries.push_back({std::string(kEndMarkerFileName), std::move(*marker)});
    }
    return send;
}

} // namespace kit
