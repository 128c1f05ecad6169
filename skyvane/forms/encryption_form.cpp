/*
 * Turns the device list and the page's choices into encryption batches. DecideBandMode reads the
 * kind column of every searched row. OfferTypes turns that mode and the clicked radio into the
 * radios and the drop-down. QueueEncryptionBatch checks the selection with SelectionAllowed and
 * the key with KeyIsValid, then builds one start block per row from EncryptionCommands. Rows are
 * told apart only by comparing their kind text with KindTableText, so a row whose text matches no
 * known kind is neither refused nor queued.
 */
#include "skyvane/forms/encryption_form.h"

#include "skyvane/forms/page_messages.h"

#include <algorithm>
#include <cstdio>

namespace skyvane {
namespace {

// The kind text of a row; every kind test below goes through it.
const std::string& KindName(const DeviceRow& row) {
    return row[kColumnKindName];
}

// True when the row's kind text equals the table text of `kind`; a row holds one text, so at most
// one kind matches.
bool Is(const DeviceRow& row, int kind) {
    return KindName(row) == KindTableText(kind);
}

// Writes the key length in bits into the key line. For example, WEP128's 26 digits give 104 and
// "set key 1 104 " followed by the key.
std::string KeyLine(int bits, std::string_view key) {
    char line[32];
    std::snprintf(line, sizeof line, "set key 1 %d ", bits);
    return line + std::string(key);
}

} // namespace

BandMode DecideBandMode(const std::vector<DeviceRow>& rows) {
    const auto count = [&rows](int kind) {
        return std::count_if(rows.begin(), rows.end(),
                             [kind](const DeviceRow& row) { return Is(row, kind); });
    };
    const auto ap = count(kKindAccessPoint);
    const auto st = count(kKindStation);
    const auto ap2 = count(kKindDualBandAccessPoint);
    const auto ipcl = count(kKindHandset);
    // Example: two "AP" rows and one "ST" row give ap 2, ap2 0 and ipcl 0, so the first test picks
    // AOnly. One "AP2" row and one "IPCL" row fail both AOnly tests and match BGOnly. An empty
    // list, or any "IPCL" row beside an "AP" or "ST" row, falls through to Both.
    if ((ap > 0 && ap2 == 0 && ipcl == 0) || (ap == 0 && st > 0 && ap2 > 0 && ipcl == 0))
        return BandMode::AOnly;
    if (ap == 0 && st == 0 && ap2 > 0 && ipcl > 0)
        return BandMode::BGOnly;
    return BandMode::Both;
}

TypeOffer OfferTypes(BandMode mode, Band requested) {
    using C = EncryptionChoice;
    // The single-band modes ignore `requested` and disable the other radio; AOnly offers AES-OCB,
    // while BGOnly offers only WEP up to 128 bits.
    switch (mode) {
    case BandMode::AOnly:
        return {
            true, false, Band::A, {C::None, C::Wep64, C::Wep128, C::Wep152, C::AesOcb}, C::AesOcb};
    case BandMode::BGOnly:
        return {false, true, Band::BG, {C::None, C::Wep64, C::Wep128}, C::Wep128};
    case BandMode::Both:
        break;
    }
    // With both radios enabled the list follows the requested radio. "802.11b/g" drops AES-OCB,
    // every other request gets the "802.11a" list, and both preselect TKIP.
    if (requested == Band::BG) {
        return {true,
                true,
                Band::BG,
                {C::None, C::Wep64, C::Wep128, C::Wep152, C::AesCcm, C::Tkip},
                C::Tkip};
    }
    return {true,
            true,
            Band::A,
            {C::None, C::Wep64, C::Wep128, C::Wep152, C::AesOcb, C::AesCcm, C::Tkip},
            C::Tkip};
}

bool SelectionAllowed(const SelectedRows& selected, Band band, const EncryptionType& type) {
    // The lambda answers whether a row is refused, so an empty selection passes here and is turned
    // away later with message 108.
    return std::none_of(selected.begin(), selected.end(), [&](const DeviceRow* row) {
        if (Is(*row, kKindHandset))
            return true;
        if (Is(*row, kKindAccessPoint) || Is(*row, kKindStation))
            return band == Band::BG || type.IsPassphrase();
        // Only AES-OCB (code kEncryptionAes) is refused on "802.11b/g"; AES-CCM has its own code
        // and passes.
        if (Is(*row, kKindDualBandAccessPoint))
            return band == Band::BG && type.code == kEncryptionAes;
        // Rows of any other kind never block the batch; QueueEncryptionBatch skips them instead.
        return false;
    });
}

std::vector<std::string> EncryptionCommands(int kind, const EncryptionType& type, Band band,
                                            std::string_view key) {
    // Built for every type, but the no-encryption and WPA branches leave it out; for no encryption
    // its bit count is 0.
    const std::string keyLine = KeyLine(type.KeyBits(), key);
    // Stations get a fixed list with no radio selection. Any type other than WEP and AES-OCB only
    // disables WEP, and through QueueEncryptionBatch a station never gets a passphrase type,
    // because SelectionAllowed refuses it.
    if (kind == kKindStation) {
        switch (type.code) {
        case kEncryptionWep:
            return {"set wep disable", keyLine,          "set key 1 default",
                    "set cipher wep",  "set wep enable", "set authentication sha"};
        case kEncryptionAes:
            return {"set wep disable", keyLine,          "set key 1 default",
                    "set cipher aes",  "set wep enable", "set authentication open"};
        default:
            return {"set wep disable"};
        }
    }
    const bool dualBand = kind == kKindDualBandAccessPoint;
    std::vector<std::string> commands;
    // A dual-band access point picks the radio first: wlan 0 for "802.11a", wlan 1 for
    // "802.11b/g". The lines after it apply to that radio.
    if (dualBand)
        commands.emplace_back(band == Band::A ? "config wlan 0" : "config wlan 1");
    const auto add = [&commands](std::initializer_list<std::string> lines) {
        commands.insert(commands.end(), lines);
    };
    switch (type.code) {
    case kEncryptionWep:
        add({"set wep disable", keyLine, "set key 1 default", "set wep enable",
             "set authentication sha", "set cipher wep"});
        // WEP on the dual-band device also sets the key source to flash; the single-band access
        // point gets no such line.
        if (dualBand)
            add({"set keysource flash"});
        break;
    case kEncryptionAes:
        add({"set wep disable", keyLine, "set key 1 default", "set wep enable",
             "set authentication open", "set cipher aes"});
        break;
    case kEncryptionWpaAesCcm:
    case kEncryptionWpaTkip:
        // The WPA types send the key as the passphrase line and no key line; TKIP and AES-CCM
        // differ only in the cipher line.
        add({"set wep enable", "set authentication wpa-psk",
             type.code == kEncryptionWpaTkip ? "set cipher tkip" : "set cipher aes-ccm",
             "set passphrase " + std::string(key)});
        break;
    default:
        // For no encryption, the dual-band device gets four lines that set authentication, key
        // source and cipher before disabling WEP; the other access point gets only the disabling
        // line.
        if (dualBand) {
            add({"set authentication open", "set keysource flash", "set cipher wep",
                 "set wep disable"});
        } else {
            add({"set wep disable"});
        }
        break;
    }
    return commands;
}

int EncryptionKindOf(const std::string& kindName) {
    // Handsets and unknown kinds map to 0, which QueueEncryptionBatch reads as "no block".
    for (const int kind : {kKindStation, kKindAccessPoint, kKindDualBandAccessPoint}) {
        if (kindName == KindTableText(kind))
            return kind;
    }
    return 0;
}

int QueueEncryptionBatch(const SelectedRows& selected, Band band, const EncryptionType& type,
                         const std::string& key, BatchQueue& queue) {
    // The selection is checked before the key, so a refused row is reported even when the key is
    // also bad.
    if (!SelectionAllowed(selected, band, type))
        return msg::kDeviceNotAllowed;
    if (!KeyIsValid(type, key))
        return msg::kKeyInvalid;
    bool queued = false;
    // Runs over the whole selection once per predicate; it is a generic lambda so that each call
    // can take its own filter.
    const auto queueRows = [&](auto wanted) {
        for (const DeviceRow* row : selected) {
            const int kind = EncryptionKindOf(KindName(*row));
            if (kind == 0 || !wanted(kind))
                continue;
            // Each block carries the row's address and login plus the full command list; the queue
            // keys it by IP text and kind text.
            auto block = MessageBlock::make(code::kStartEncryption);
            ConsoleRequest request;
            request.kind = kind;
            request.ip = (*row)[kColumnIp];
            request.user = (*row)[kColumnUser];
            request.password = (*row)[kColumnPassword];
            request.commands = EncryptionCommands(kind, type, band, key);
            block->request = std::move(request);
            queue.Enqueue({(*row)[kColumnIp], KindName(*row)}, std::move(block));
            queued = true;
        }
    };
    // Stations are queued before all access points, each pass in list order.
    queueRows([](int kind) { return kind == kKindStation; });
    queueRows([](int kind) { return kind != kKindStation; });
    // Answers 0 when at least one block went in. Otherwise it answers message 108, for example for
    // an empty selection or one whose rows all map to kind 0.
    return queued ? 0 : msg::kSelectDevice;
}

// The message id is unused: the kind of the failed row alone decides, and a station failure never
// stops the batch.
bool EncryptionFailureStops(const BatchRow& row, int) {
    return row.kind == KindTableText(kKindAccessPoint) ||
           row.kind == KindTableText(kKindDualBandAccessPoint);
}

} // namespace skyvane
