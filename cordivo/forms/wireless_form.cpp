/*
 * Translates between the stored wireless values and what the settings dialog's controls show, and
 * checks and stores what the user typed back. The form keeps two copies: loaded_ holds the fetched
 * state, and the Store, Clear and Convert calls edit values_. Each Store call rebuilds the view of
 * the loaded values. Any text still equal to that view passes unchecked and its loaded value is
 * copied back, so only edited fields meet the checks. Every profile call ignores an index outside
 * the valid range.
 */
#include "cordivo/forms/wireless_form.h"

#include "common/settings/shared_settings.h"
#include "common/text/cp932.h"

#include <algorithm>
#include <cstdio>

namespace kit {
namespace {

// Only the first 13 scanChannels entries are shown or rewritten; any later entry keeps its read
// value.
constexpr std::size_t kShownChannels = 13;

bool ValidIndex(int index) {
    return index >= 0 && index < kWirelessProfileCount;
}

// The six addresses come in the same order as kWirelessAddressControls and the view's addresses
// array, so index i pairs a field, its control and its text.
std::array<AddressOctets*, 6> Addresses(WirelessProfileValues& profile) {
    return {&profile.ipAddress,  &profile.subnetMask, &profile.defaultGw,
            &profile.defaultGw2, &profile.primaryDns, &profile.secondaryDns};
}

std::array<const AddressOctets*, 6> Addresses(const WirelessProfileValues& profile) {
    return {&profile.ipAddress,  &profile.subnetMask, &profile.defaultGw,
            &profile.defaultGw2, &profile.primaryDns, &profile.secondaryDns};
}

// "%s.%s.%s.%s" when any octet is set, else empty.
std::string Dotted(const AddressOctets& octets) {
    // Once any octet is set, all four are joined, so {"192", "", "", ""} shows as "192...".
    if (std::all_of(octets.begin(), octets.end(), [](const auto& o) { return o.empty(); })) {
        return {};
    }
    return octets[0] + "." + octets[1] + "." + octets[2] + "." + octets[3];
}

// An address that passed its check has exactly three dots; empty empties all four.
AddressOctets Octets(std::string_view dotted) {
    AddressOctets octets;
    std::size_t field = 0;
    for (const char c : dotted) {
        if (c == '.') {
            ++field;
        } else if (field < octets.size()) {
            octets[field] += c;
        }
    }
    return octets;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length limit is checked before emptiness. An empty address is allowed and stores four empty
// octets.
std::optional<FormFailure> CheckAddress(int control, const std::string& text) {
    if (text.size() > static_cast<std::size_t>(kAddressLimit)) {
        return TooLong(control);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    if (!IsValidServerAddress(text)) {
        return Invalid(control);
    }
    if (control == kWirelessSubnetMask && (text.find("0.0.0.0") != std::string::npos ||
                                           text.find("255.255.255.255") != std::string::npos)) {
        return Invalid(control);
    }
    return std::nullopt;
}

std::string EncryptionType(int index) {
    return index == 1 ? "1" : index == 2 ? "2" : "0";
}

std::size_t KeyLength(int encryptionIndex) {
    // The two WEP types need 10 or 26 hex digits. Any other type needs length 0, so only an empty
    // key passes there.
    return encryptionIndex == 1 ? 10 : encryptionIndex == 2 ? 26 : 0;
}

// What the profile controls show for `profile`.
WirelessProfileView ProfileView(const WirelessProfileValues& profile) {
    WirelessProfileView view;
    view.ssid = profile.ssid;
    // An unknown security mode shows as index 0, and any dhcp text other than "0", the empty text
    // included, shows as DHCP ON.
    view.encryptionIndex = profile.securityMode == "1" ? 1 : profile.securityMode == "2" ? 2 : 0;
    view.key = KeyEditable(view.encryptionIndex) ? profile.passkey : std::string();
    view.dhcpIndex = profile.dhcp == "0" ? 0 : 1;
    const auto addresses = Addresses(profile);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        view.addresses[i] = Dotted(*addresses[i]);
    }
    return view;
}

} // namespace

std::variant<WirelessImport, std::string> ImportApSaveFile(std::string_view cp932FileName,
                                                           const std::filesystem::path& path) {
    // The name is checked before the file is opened, so a wrongly named file is never read.
    const auto mac = ApSaveFileMacAddress(cp932FileName);
    if (!mac) {
        return Sjis("ＡＰの設定保存ファイルではありません");
    }
    const auto settings = ReadApSaveFile(path);
    if (!settings) {
        return Sjis("ファイルのアクセスに失敗しました");
    }
    return WirelessImport{std::string(cp932FileName), *mac, *settings};
}

std::vector<std::string> WirelessForm::ProfileList() const {
    std::vector<std::string> entries;
    const std::string unregistered = Sjis("未登録");
    for (int n = 0; n < kWirelessProfileCount; ++n) {
        char number[8];
        // Numbers start at 01, so profile index 0 is listed as "01:".
        std::snprintf(number, sizeof number, "%02d:", n + 1);
        const std::string& ssid = values_.profiles[n].ssid;
        entries.push_back(number + (ssid.empty() ? unregistered : ssid));
    }
    return entries;
}

WirelessProfileView WirelessForm::Profile(int index) const {
    return ValidIndex(index) ? ProfileView(values_.profiles[index]) : WirelessProfileView{};
}

WirelessGeneralView WirelessForm::General(std::string_view identifier) const {
    WirelessGeneralView view;
    for (std::size_t i = 0; i < kShownChannels; ++i) {
        const std::string& entry = values_.scanChannels[i];
        // Only the texts 1 to 13 tick a box, and the box comes from the value, not the slot: "12"
        // ticks box index 11 wherever it sits, while "0" and "14" tick nothing.
        const bool oneDigit = entry.size() == 1 && entry[0] >= '1' && entry[0] <= '9';
        const bool twoDigits =
            entry.size() == 2 && entry[0] == '1' && entry[1] >= '0' && entry[1] <= '3';
        if (oneDigit || twoDigits) {
            view.channels[static_cast<std::size_t>(std::stoi(entry)) - 1] = true;
        }
    }
    const std::string& rate = values_.dataRate;
    // Rate texts "2" to "5" map to indexes 1 to 4; "1" and anything else show as index 0.
    view.dataRateIndex = rate == "2" ? 1 : rate == "3" ? 2 : rate == "4" ? 3 : rate == "5" ? 4 : 0;
    view.port = values_.wirelessPort;
    view.identifier = AsciiUpper(identifier);
    return view;
}

std::optional<FormFailure> WirelessForm::StoreProfile(int index,
                                                      const WirelessProfileInput& input) {
    if (!ValidIndex(index)) {
        return std::nullopt;
    }
    WirelessProfileValues& profile = values_.profiles[index];
    // A text still as its control showed the loaded profile goes back as it
    // was loaded, unchecked.
    const WirelessProfileValues& loaded = loaded_.profiles[index];
    // The comparison is with the view of loaded_, not values_, so an earlier store or Convert does
    // not change what counts as untouched.
    const WirelessProfileView shown = ProfileView(loaded);

    if (input.ssid != shown.ssid) {
        if (input.ssid.size() > static_cast<std::size_t>(kSsidLimit)) {
            return TooLong(kWirelessSsid);
        }
        if (!AllBytesIn(input.ssid, 0x21, 0x7E)) {
            return Invalid(kWirelessSsid);
        }
    }
    // A failure from here on returns with the SSID and every earlier field already written to
    // values_.
    profile.ssid = input.ssid;

    profile.securityMode = EncryptionType(input.encryptionIndex);

    // The key is checked against its type: a new type checks the key again.
    const std::string& key = input.key;
    // An unchanged text with an unchanged type restores the loaded passkey, even when the view hid
    // it.
    if (key == shown.key && input.encryptionIndex == shown.encryptionIndex) {
        profile.passkey = loaded.passkey;
    } else {
        if (key.size() != KeyLength(input.encryptionIndex) ||
            !std::all_of(key.begin(), key.end(), IsHexDigit)) {
            return Invalid(kWirelessKey);
        }
        // A new key is stored in lower case: type 1 with "ABCDEF0123" stores "abcdef0123".
        profile.passkey = AsciiLower(key);
    }

    profile.dhcp = input.dhcpIndex == 0 ? "0" : "1";

    const auto addresses = Addresses(profile);
    const auto loadedAddresses = Addresses(loaded);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (input.addresses[i] == shown.addresses[i]) {
            *addresses[i] = *loadedAddresses[i];
            continue;
        }
        // Address i is checked under control kWirelessAddressControls[i], so the failure names the
        // edit that holds the bad text.
        if (auto failure = CheckAddress(kWirelessAddressControls[i], input.addresses[i])) {
            return failure;
        }
        *addresses[i] = Octets(input.addresses[i]);
    }
    return std::nullopt;
}

std::optional<FormFailure> WirelessForm::StoreGeneral(const WirelessGeneralInput& input) {
    if (input.port != loaded_.wirelessPort) { // else as loaded, unchecked
        if (input.port.size() > static_cast<std::size_t>(kPortLimit)) {
            return TooLong(kWirelessPort);
        }
        if (!IsPlainNumber(input.port, 1, 65535)) {
            return Invalid(kWirelessPort);
        }
    }
    values_.wirelessPort = input.port;

    // Indexes are clamped to 0..4 and stored one higher, so index 0 writes "1" and an out-of-range
    // 7 writes "5".
    values_.dataRate = std::to_string(std::clamp(input.dataRateIndex, 0, 4) + 1);

    std::size_t next = 0;
    for (std::size_t i = 0; i < kShownChannels; ++i) {
        values_.scanChannels[i] = "0";
    }
    // After all 13 slots are reset to "0", the ticked channels are packed from the front in
    // ascending order: ticks on 1, 6 and 11 write "1", "6", "11", then "0" for the rest.
    for (std::size_t channel = 1; channel <= kShownChannels; ++channel) {
        if (input.channels[channel - 1]) {
            values_.scanChannels[next++] = std::to_string(channel);
        }
    }
    return std::nullopt;
}

void WirelessForm::ClearProfile(int index) {
    if (ValidIndex(index)) {
        // Value-initialising resets every field of the profile, the DHCP text and the six
        // addresses included.
        values_.profiles[index] = {};
    }
}

WirelessProfileView WirelessForm::Convert(int index, const ApSaveFileSettings& imported) {
    if (!ValidIndex(index)) {
        return {};
    }
    WirelessProfileValues& profile = values_.profiles[index];
    profile.ssid = imported.ssid;
    profile.securityMode = imported.encryptionType;
    profile.passkey = imported.key;
    WirelessProfileView view = Profile(index);
    // Profile(index) shows an unknown type as index 0, so the index is computed again here from
    // the imported type, and the key visibility follows it.
    view.encryptionIndex = profile.securityMode == "0" ? 0 : profile.securityMode == "1" ? 1 : 2;
    view.key = KeyEditable(view.encryptionIndex) ? profile.passkey : std::string();
    return view;
}

} // namespace kit
