/*
 * Checks and plans the options page's batches. Each Plan function looks at the chosen file name
 * and the kinds of the selected rows, and refuses a bad name or a mix of devices with a message.
 * Otherwise it splits the selection into handset rows, which go to Cordivo with their arguments,
 * and console or firmware blocks, which go onto the BatchQueue. QueuedOrNothing then picks the
 * progress text or message 108, and the stopping rules and Cordivo end messages judge each row
 * afterwards.
 */
#include "skyvane/forms/options_form.h"

#include "common/platform/path_text.h"
#include "common/text/cp932.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>
#include <array>
#include <functional>

namespace skyvane {
namespace {

const std::string& KindName(const DeviceRow& row) {
    return row[kColumnKindName];
}

bool Is(const DeviceRow& row, int kind) {
    return KindName(row) == KindTableText(kind);
}

// True when any selected row has one of the listed kinds.
bool AnySelected(const SelectedRows& selected, std::initializer_list<int> kinds) {
    return std::any_of(selected.begin(), selected.end(), [&](const DeviceRow* row) {
        return std::any_of(kinds.begin(), kinds.end(), [&](int kind) { return Is(*row, kind); });
    });
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Cordivo for every selected handset; 108 when there is none.
OptionsBatch
HandOverHandsets(const SelectedRows& selected,
                 const std::function<kit::CommandArguments(const DeviceRow&)>& arguments) {
    OptionsBatch batch;
    // Only handset rows are collected, in list order. Rows of other kinds are passed over rather
    // than refused, because both callers refuse console kinds before this.
    for (const DeviceRow* row : selected) {
        if (Is(*row, kKindHandset))
            batch.handsets.push_back({(*row)[kColumnIp], arguments(*row)});
    }
    if (batch.handsets.empty())
        batch.message = msg::kSelectDevice;
    return batch;
}

// The device kind of a block: 2 station, 1 access point, 8 for any other row.
int BlockKindOf(const DeviceRow& row) {
    // Handsets never reach this from the Plan functions. Any kind other than "ST" and "AP",
    // including an unknown text, is sent as kind 8.
    return Is(row, kKindStation)       ? kKindStation
           : Is(row, kKindAccessPoint) ? kKindAccessPoint
                                       : kKindDualBandAccessPoint;
}

ConsoleRequest ConsoleRequestFor(const DeviceRow& row, int kind, std::string fileName) {
    return {kind, row[kColumnIp], row[kColumnUser], row[kColumnPassword], std::move(fileName), 0};
}

void Enqueue(BatchQueue& queue, const DeviceRow& row, std::uint32_t code,
             decltype(MessageBlock::request) request) {
    auto block = MessageBlock::make(code);
    block->request = std::move(request);
    // The queue keys each block by the row's IP text and kind text.
    queue.Enqueue({row[kColumnIp], KindName(row)}, std::move(block));
}

// The batch runs what was queued, or says that nothing was selected.
OptionsBatch QueuedOrNothing(OptionsBatch batch, const BatchQueue& queue, int progressText) {
    // A non-empty queue sets the progress text. A batch with handsets but no blocks gets neither
    // text nor message.
    if (!queue.Empty())
        batch.progressText = progressText;
    else if (batch.handsets.empty())
        batch.message = msg::kSelectDevice;
    return batch;
}

} // namespace

bool IsValidOptionFileName(std::string_view cp932Name) {
    // The limit counts bytes, so a 33-byte name fails.
    if (cp932Name.empty() || cp932Name.size() > kOptionFileNameLimit || cp932Name == "." ||
        cp932Name == "..")
        return false;
    return std::all_of(cp932Name.begin(), cp932Name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // The blank, control bytes, DEL and every byte of 128 and above fail, so any CP932
        // double-byte character fails too.
        return byte > 32 && byte < 127 && c != '/' && c != '\\' && c != ':';
    });
}

bool IsRefusedOptionCharacter(char32_t character) {
    // Backspace passes so the edit can still delete; the blank, other control codes and DEL are
    // dropped, and characters above 127 are not refused here.
    return (character <= 32 && character != U'\b') || character == 127;
}

bool HasOptionExtension(std::string_view cp932Name, std::string_view extension) {
    // The extension is compared without a dot, so both "ST0011.TXT" and "notatxt" match "txt"; an
    // invalid name never matches.
    return IsValidOptionFileName(cp932Name) && cp932Name.size() >= extension.size() &&
           kit::AsciiLower(cp932Name.substr(cp932Name.size() - extension.size())) ==
               kit::AsciiLower(extension);
}

bool IsHandsetDataFileName(std::string_view cp932Name) {
    static constexpr std::array<std::string_view, 5> kStems{
        "dat_tel_", "dat_mail_", "dat_wireless_", "dat_ipcl_", "dat_sys_"};
    // A substring test anywhere in the name, so "old_dat_tel_1.csv" counts as well.
    return std::any_of(kStems.begin(), kStems.end(),
                       [&](std::string_view stem) { return Contains(cp932Name, stem); });
}

std::string SaveFileName(std::string_view kindName, std::string_view mac) {
    std::string_view prefix = "AP20";
    // For example, kind "ST" with MAC text "001122334455" gives "ST001122334455.txt"; an "AP2" row
    // or any unknown kind gets "AP20".
    if (kindName == KindTableText(kKindStation))
        prefix = "ST";
    else if (kindName == KindTableText(kKindAccessPoint))
        prefix = "AP";
    return std::string(prefix) + std::string(mac) + ".txt";
}

// A typed name that cannot name a file in the folder has no path; the batch
// refuses such a name before it looks for one.
ChosenFile FileOfEdit(std::string_view cp932EditText, const ChosenFile& lastChosen,
                      const std::filesystem::path& programDirectory) {
    // An empty last name never matches, so an empty edit text goes to FileInFolder. A typed name
    // equal to the last chosen one keeps that file's path, even outside the program folder.
    if (!lastChosen.name.empty() && cp932EditText == lastChosen.name)
        return lastChosen;
    // When FileInFolder yields nothing, the path is left empty.
    return {std::string(cp932EditText),
            kit::FileInFolder(programDirectory, cp932EditText).value_or(std::filesystem::path())};
}

kit::CommandArguments CordivoSaveArguments(const DeviceRow& row) {
    // Mode "3" saves by IP and MAC text; the update (mode "4") passes the file's full path, and
    // programming (mode "2") passes path and name.
    return {std::string("3"), row[kColumnIp], row[kColumnMac]};
}

kit::CommandArguments CordivoUpdateArguments(const DeviceRow& row, const ChosenFile& file) {
    return {std::string("4"), row[kColumnIp], file.path};
}

kit::CommandArguments CordivoProgramArguments(const DeviceRow& row, const ChosenFile& file) {
    return {std::string("2"), row[kColumnIp], file.path, file.name};
}

OptionsBatch PlanSaveBatch(const SelectedRows& selected, BatchQueue& queue) {
    OptionsBatch batch;
    // Handsets are collected in a first pass so that Cordivo runs for them before any block. Every
    // other row then gets a save block named by SaveFileName.
    for (const DeviceRow* row : selected) {
        if (Is(*row, kKindHandset))
            batch.handsets.push_back({(*row)[kColumnIp], CordivoSaveArguments(*row)});
    }
    for (const DeviceRow* row : selected) {
        if (Is(*row, kKindHandset))
            continue;
        Enqueue(queue, *row, code::kStartSaveSettings,
                ConsoleRequestFor(*row, BlockKindOf(*row),
                                  SaveFileName(KindName(*row), (*row)[kColumnMac])));
    }
    return QueuedOrNothing(std::move(batch), queue, msg::kSavingSettings);
}

bool IsInProgramFolder(const ChosenFile& file, const std::filesystem::path& programDirectory) {
    namespace fs = std::filesystem;
    const fs::path folder = file.path.parent_path();
    // A directory path ending in a separator has an empty filename, so "C:/prog/" is cut to
    // "C:/prog" before the comparison.
    const fs::path program =
        programDirectory.has_filename() ? programDirectory : programDirectory.parent_path();
    std::error_code error;
    // equivalent reports false and sets error when either folder is missing or unreadable; the
    // name comparison below handles that case.
    if (fs::equivalent(folder, program, error)) {
        return true; // also through another spelling or a link
    }
    // A folder that is not there (or not readable) by its name.
    const fs::path folderName = fs::weakly_canonical(folder, error);
    // A failure in either canonicalisation refuses the file, as does an empty folder name.
    const fs::path programName = error ? fs::path() : fs::weakly_canonical(program, error);
    return !error && !folderName.empty() && folderName == programName;
}

OptionsBatch PlanUpdateBatch(const SelectedRows& selected, const ChosenFile& file,
                             const std::filesystem::path& programDirectory, BatchQueue& queue) {
    OptionsBatch batch;
    const std::string& name = file.name;
    // The checks run in order (name, handset data file, "txt" extension, name against kinds,
    // folder), and the first one that fails gives the message.
    if (!IsValidOptionFileName(name)) {
        batch.message = msg::kBadFileName;
        return batch;
    }
    if (IsHandsetDataFileName(name)) {
        // Handset data files go to Cordivo only, so any console device in the selection refuses
        // the whole batch.
        if (AnySelected(selected, {kKindStation, kKindAccessPoint, kKindDualBandAccessPoint})) {
            batch.message = msg::kDeviceNotAllowed;
            return batch;
        }
        return HandOverHandsets(
            selected, [&](const DeviceRow& row) { return CordivoUpdateArguments(row, file); });
    }
    if (!HasOptionExtension(name, "txt")) {
        batch.message = msg::kBadFileName;
        return batch;
    }
    // "AP20" is tested first because such a name also contains "AP". A name with "AP20" refuses
    // "ST", "AP" and "IPCL" rows; a name with "AP" or "ST" refuses "AP2" and "IPCL" rows; a name
    // with neither refuses nothing here.
    const bool forbidden =
        Contains(name, "AP20")
            ? AnySelected(selected, {kKindStation, kKindAccessPoint, kKindHandset})
        : Contains(name, "AP") || Contains(name, "ST")
            ? AnySelected(selected, {kKindDualBandAccessPoint, kKindHandset})
            : false; // the operations refuse such a name with 112
    if (forbidden) {
        batch.message = msg::kDeviceNotAllowed;
        return batch;
    }
    // The folder matters only for console restores, so a selection without console rows is not
    // refused for it.
    if (AnySelected(selected, {kKindStation, kKindAccessPoint, kKindDualBandAccessPoint}) &&
        !IsInProgramFolder(file, programDirectory)) {
        batch.message = msg::kFileElsewhere;
        return batch;
    }
    const auto queueRows = [&](auto wanted) {
        for (const DeviceRow* row : selected) {
            if (wanted(*row))
                Enqueue(queue, *row, code::kStartRestoreSettings,
                        ConsoleRequestFor(*row, BlockKindOf(*row), name));
        }
    };
    queueRows([](const DeviceRow& row) { return Is(row, kKindStation); });
    // Handset rows and unknown kinds match neither pass and get no block; with nothing else
    // queued, the batch answers 108.
    queueRows([](const DeviceRow& row) {
        return Is(row, kKindAccessPoint) || Is(row, kKindDualBandAccessPoint);
    });
    return QueuedOrNothing(std::move(batch), queue, msg::kUpdatingSettings);
}

OptionsBatch PlanFirmwareBatch(const SelectedRows& selected, const ChosenFile& file,
                               const kit::SharedSettings& settings, BatchQueue& queue) {
    OptionsBatch batch;
    // An "ipc" program is for handsets only. "img" is checked next, and any other name is refused
    // as a bad file name.
    if (HasOptionExtension(file.name, "ipc")) {
        if (AnySelected(selected, {kKindStation, kKindAccessPoint, kKindDualBandAccessPoint})) {
            batch.message = msg::kDeviceNotAllowed;
            return batch;
        }
        return HandOverHandsets(
            selected, [&](const DeviceRow& row) { return CordivoProgramArguments(row, file); });
    }
    if (!HasOptionExtension(file.name, "img")) {
        batch.message = msg::kBadFileName;
        return batch;
    }
    // Every selected row, of any kind, gets a firmware block with the server, login and image path
    // from settings and the chosen file's name.
    for (const DeviceRow* row : selected) {
        Enqueue(queue, *row, code::kStartFirmware,
                FirmwareRequest{(*row)[kColumnMac], (*row)[kColumnIp], settings.serverAddress,
                                settings.userName, settings.password, settings.imagePath, file.name,
                                0});
    }
    return QueuedOrNothing(std::move(batch), queue, msg::kUpdatingFirmware);
}

bool CordivoHandOverSucceeded(const kit::ProgramEnd& end) {
    return CordivoHandOverMessage(end) == 0;
}

// Not started or crashed reads as on the main page; a run that ended with
// Cordivo's failure code has a message of its own here.
int CordivoHandOverMessage(const kit::ProgramEnd& end) {
    // A nonzero message from the main page's rule wins; otherwise only a negative exit code counts
    // as a failure.
    if (const int message = CordivoMenuEndMessage(end); message != 0)
        return message;
    return end.exitCode < 0 ? msg::kCordivoReportedFailure : 0;
}

bool UpdateFailureStops(const BatchRow& row, int /*messageId*/) {
    // The message id is unused: the row's kind alone decides, so failed "ST" and "IPCL" rows never
    // stop an update.
    return row.kind == KindTableText(kKindAccessPoint) ||
           row.kind == KindTableText(kKindDualBandAccessPoint);
}

bool SaveOrFirmwareFailureStops(const BatchRow& /*row*/, int /*messageId*/) {
    // Save and firmware batches never stop on a failure.
    return false;
}

} // namespace skyvane
