/*
 * Turns one settings dialog's plan into transfer list entries and link requests, and turns link
 * results into what the dialog should do next. Open() must run first: it resolves each planned
 * file to a handset name and a PC path in the chosen folder, keeps them in files_ in plan order
 * and loads them into the session's transfer list. The Start calls reload that list and set busy_.
 * OnResult() clears busy_ for the three result codes it handles and builds the reaction. The
 * receive failure and both static failure reactions all go through FetchFailed.
 */
#include "cordivo/forms/settings_exchange.h"

#include "common/platform/path_text.h"
#include "common/text/cp932.h"
#include "cordivo/forms/cordivo_strings.h"

#include <filesystem>
#include <system_error>

namespace kit {
namespace {

// A failed fetch closes the dialog with the stop icon and leaves the run's end flag alone; the
// error code is folded into the message text.
ExchangeReaction FetchFailed(std::uint32_t error) {
    return {ExchangeReaction::Then::Close, LinkErrorText(Sjis(kFetchFailedText), error), false,
            false};
}

} // namespace

// Names and paths go into two parallel arrays at the same index. Slots past the new count keep
// whatever they held, and count alone bounds them.
bool PutTransferEntries(TransferList& list, const std::vector<TransferEntry>& entries) {
    // Too many entries return false before anything is written, so the list stays exactly as it
    // was.
    if (entries.size() > kTransferEntries) {
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        list.names[i] = entries[i].handsetName;
        list.paths[i] = entries[i].pcPath;
    }
    list.count = entries.size();
    list.saveFolder.clear();
    return true;
}

SettingsExchange::SettingsExchange(SettingsExchangePlan plan) : plan_(std::move(plan)) {}

bool SettingsExchange::Open(LinkSession& session) {
    const std::filesystem::path& folder = plan_.folder == ExchangeFolder::TelBook
                                              ? session.folders.telBookFolder
                                              : session.folders.dataFolder;
    files_.clear();
    for (const DataFile file : plan_.files) {
        const auto name = DataFileName(file, session.handsetIdentifier);
        const auto path = name && !folder.empty() ? FileInFolder(folder, *name) : std::nullopt;
        // files_ ends up either complete or empty: a file that cannot be named, or an empty
        // folder, clears it and fails at once.
        if (!path) {
            files_.clear();
            return false;
        }
        files_.push_back({*name, *path});
    }
    // A folder that cannot be made shows as a failed transfer.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // False here means the named files did not fit the transfer list, while files_ stays filled.
    return PutTransferEntries(session.transfers, files_);
}

std::filesystem::path SettingsExchange::PathOf(DataFile file) const {
    // files_ was filled in plan order, so index i pairs with plan_.files[i]. Before Open() files_
    // is empty and nothing matches. A file listed twice gets the first path.
    for (std::size_t i = 0; i < files_.size() && i < plan_.files.size(); ++i) {
        if (plan_.files[i] == file) {
            return files_[i].pcPath;
        }
    }
    return {};
}

LinkRequest SettingsExchange::StartFetch(TransferList& list) {
    // The list is refilled from files_ because the session's list may have changed since Open();
    // the request's size is 0.
    PutTransferEntries(list, files_);
    busy_ = true;
    return {LINK_RECEIVE_FILES, plan_.kind, 0};
}

LinkRequest SettingsExchange::StartSend(TransferList& list) {
    PutTransferEntries(list, files_);
    busy_ = true;
    return {LINK_SEND_FILES, plan_.kind, 0};
}

std::optional<LinkRequest> SettingsExchange::StartSendOf(TransferList& list,
                                                         const std::vector<TransferEntry>& entries,
                                                         std::uint32_t size) {
    if (!PutTransferEntries(list, entries)) {
        return std::nullopt;
    }
    // busy_ is set only after the list was accepted, so a refused list leaves the exchange idle.
    busy_ = true;
    return LinkRequest{LINK_SEND_FILES, plan_.kind, size};
}

ExchangeReaction SettingsExchange::OnResult(const LinkResult& result) {
    switch (result.code) {
    case RESULT_RECEIVE:
        busy_ = false;
        // Only ok equal to 1 counts as success; any other value is a failure carrying
        // result.error.
        if (result.ok != 1) {
            return FetchFailed(result.error);
        }
        return {ExchangeReaction::Then::ShowFetchedData, {}, false, false};
    case RESULT_SEND:
        busy_ = false;
        if (result.ok == 1) {
            return {ExchangeReaction::Then::StayOpen, Sjis(kUpdateSucceededText), true, false};
        }
        return {ExchangeReaction::Then::StayOpen,
                LinkErrorText(Sjis(kUpdateFailedText), result.error), false, false};
    case RESULT_LINK_LOST:
        busy_ = false;
        return {ExchangeReaction::Then::Close, CordivoStrings().Text(kHandsetDisconnected), false,
                true};
    // Other result codes yield Ignore and leave busy_ as it was.
    default:
        return {};
    }
}

ExchangeReaction SettingsExchange::FetchedDataUnreadable() {
    return FetchFailed(kErrorDataFile);
}

ExchangeReaction SettingsExchange::UnusableIdentifier() {
    return FetchFailed(kErrorUnusableName);
}

} // namespace kit
