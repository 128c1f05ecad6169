#pragma once

// The rules of the encryption-type page ("暗号タイプ設定"): which band the
// searched devices allow, which types the drop-down offers, which selections
// and keys a batch accepts, and the console commands each device gets.

#include "skyvane/forms/batch_queue.h"
#include "skyvane/forms/device_choice.h"
#include "skyvane/forms/encryption_key.h"
#include "skyvane/protocol/discovery_codec.h" // Band: the radios "802.11a" and "802.11b/g"

#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

// Decided from the whole list after each search, by the kinds it holds.
enum class BandMode {
    AOnly = 0,  // "AP" rows without "AP2" or "IPCL"; or "ST" with "AP2", no "AP" or "IPCL"
    BGOnly = 1, // "AP2" and "IPCL" rows only
    Both = 2,   // every other list
};
BandMode DecideBandMode(const std::vector<DeviceRow>& rows);

// The radios and the drop-down: after a search (asked for with Band::A) or a
// click on a radio. The key is cleared and limited to the preselected type.
struct TypeOffer {
    bool aEnabled = true;
    bool bgEnabled = true;
    Band checked = Band::A;
    std::vector<EncryptionChoice> entries;
    EncryptionChoice preselected = EncryptionChoice::None;

    bool operator==(const TypeOffer&) const = default;
};
TypeOffer OfferTypes(BandMode mode, Band requested);

// The selection check (message 61223 when it fails): no "IPCL" row, no "AP"
// or "ST" row with "802.11b/g" or a passphrase type, no "AP2" row with
// "802.11b/g" and AES-OCB.
bool SelectionAllowed(const SelectedRows& selected, Band band, const EncryptionType& type);

// The command lines of one device: kind 2 station, 1 or 8 access point.
std::vector<std::string> EncryptionCommands(int kind, const EncryptionType& type, Band band,
                                            std::string_view key);

// The device kind of a start block for a row's 機種 text (2 "ST", 1 "AP",
// 8 "AP2"); 0 for a kind that gets no block.
int EncryptionKindOf(const std::string& kindName);

// "暗号タイプ設定": checks the selection (61223) and the key (114), then
// queues one start block per selected row, every "ST" row first, then the
// "AP" and "AP2" rows, each group in list order. Answers 0 when something was
// queued, else the message to show (108 when nothing was selected).
int QueueEncryptionBatch(const SelectedRows& selected, Band band, const EncryptionType& type,
                         const std::string& key, BatchQueue& queue);

// The page's stopping rule: a failed access point stops the batch, a failed
// station does not.
bool EncryptionFailureStops(const BatchRow& row, int messageId);

} // namespace skyvane
