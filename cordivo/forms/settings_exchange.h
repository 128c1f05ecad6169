#pragma once

// The exchange every Cordivo settings dialog (wireless, mail, phone book,
// operation settings, save and update) has with the handset, as plain rules.
// The Qt side is SettingsDialog (cordivo/dialogs/settings_dialog.h), which
// shows the boxes and posts the requests this class hands out.
//
//   1. Opening: Open() names the dialog's data files in its folder with the
//      handset identifier, creates the folder when it is missing (a failure
//      is left to the transfer to report) and makes them the TransferList's
//      only entries.
//   2. Start: StartFetch() gives {LINK_RECEIVE_FILES, kind}.
//   3. RESULT_RECEIVE: a failure is shown as "データの取得に失敗しました" with
//      its error code and the dialog closes; a success tells the dialog to
//      read its files. A file it cannot read is a failed fetch with 0xFF06
//      (FetchedDataUnreadable()), and nothing is written back.
//   4. "更新": the dialog checks and writes its files, then StartSend() gives
//      {LINK_SEND_FILES, kind} (or StartSendOf() with its own list and size).
//   5. RESULT_SEND: "データの更新に成功しました" or "データの更新に失敗しました"
//      with the code; the dialog is enabled again and stays open.
//   6. RESULT_LINK_LOST: string 110, the run fails (end flag 1), the dialog
//      closes.
// A failure is shown as "%s    \nエラーコード：%X". While a transfer runs the
// dialog cannot be closed: the outcome of every request reaches it.

#include "cordivo/data/data_files.h"
#include "cordivo/link/link_session.h"
#include "cordivo/link/link_types.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The work folder that holds a dialog's data files.
enum class ExchangeFolder { Data, TelBook };

// What one settings dialog exchanges.
struct SettingsExchangePlan {
    std::vector<DataFile> files; // in transfer order
    ExchangeFolder folder = ExchangeFolder::Data;
    std::uint32_t kind = 0;        // LinkRequest kind of both transfers
    std::string_view fetchingText; // processing box texts (UTF-8 literals)
    std::string_view updatingText;
};

// One entry of the TransferList.
struct TransferEntry {
    std::string handsetName;      // as the handset knows the file (CP932)
    std::filesystem::path pcPath; // the file on the PC
    bool operator==(const TransferEntry&) const = default;
};

// The texts of the exchange (UTF-8 here).
inline constexpr std::string_view kFetchFailedText = "データの取得に失敗しました";
inline constexpr std::string_view kUpdateSucceededText = "データの更新に成功しました";
inline constexpr std::string_view kUpdateFailedText = "データの更新に失敗しました";

// What a dialog does with one link result, after it has closed the
// processing box (which every result does).
struct ExchangeReaction {
    enum class Then {
        Ignore,          // not a result of the exchange
        ShowFetchedData, // read the files and fill the controls, then enable
        StayOpen,        // enable the dialog again
        Close,           // close the dialog
    };
    Then then = Then::Ignore;
    std::string message;      // CP932; empty: no box
    bool information = false; // information icon, else the stop icon
    bool failRun = false;     // set the end flag to 1
    bool operator==(const ExchangeReaction&) const = default;
};

// Fills the TransferList with `entries` as its only entries (and no save
// folder). False (list untouched) when they do not fit.
bool PutTransferEntries(TransferList& list, const std::vector<TransferEntry>& entries);

class SettingsExchange {
public:
    explicit SettingsExchange(SettingsExchangePlan plan);

    // Opening step: names the files, creates the folder, fills the
    // TransferList. False when the handset identifier cannot name a file;
    // the dialog then shows UnusableIdentifier() and closes.
    bool Open(LinkSession& session);

    const SettingsExchangePlan& plan() const { return plan_; }
    // The dialog's data files in the plan's order, after Open().
    const std::vector<TransferEntry>& files() const { return files_; }
    // The PC path of one of the dialog's files; empty when it has none.
    std::filesystem::path PathOf(DataFile file) const;

    // The requests to post. Each fills the TransferList first (a receive may
    // have appended melodies to it) and marks the exchange busy.
    LinkRequest StartFetch(TransferList& list);
    LinkRequest StartSend(TransferList& list);
    // A send of another list (data file with melodies and end marker); `size`
    // as LinkRequest::size. nullopt when the list does not fit.
    std::optional<LinkRequest>
    StartSendOf(TransferList& list, const std::vector<TransferEntry>& entries, std::uint32_t size);

    // A request is out and its result has not arrived.
    bool busy() const { return busy_; }

    // The reaction to a result; the result of the request ends the busy time.
    ExchangeReaction OnResult(const LinkResult& result);

    // A fetch succeeded but a fetched file cannot be read: a failed fetch
    // with 0xFF06.
    static ExchangeReaction FetchedDataUnreadable();
    // The identifier cannot name a data file: a failed fetch with 0xFF0B.
    static ExchangeReaction UnusableIdentifier();

private:
    SettingsExchangePlan plan_;
    std::vector<TransferEntry> files_;
    bool busy_ = false;
};

} // namespace kit
