#pragma once

// The wireless settings dialog "無線設置データ設定" (template 130) as plain
// data: what each control shows for the stored [Wireless] values, the checks
// of "登録" and "更新" in their order, and the import of an access point's
// settings save file. The dialog only moves texts, indexes and ticks between
// its widgets and a WirelessForm.

#include "cordivo/data/ap_save_file.h"
#include "cordivo/data/section_values.h"
#include "cordivo/forms/form_checks.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kit {

// Controls of template 130 (their IDs).
enum WirelessControl : int {
    kWirelessProfileList = 1058,
    kWirelessSsid = 1060,
    kWirelessEncryption = 1059,
    kWirelessKey = 1061,
    kWirelessDhcp = 1038,
    kWirelessIpAddress = 1008,
    kWirelessSubnetMask = 1009,
    kWirelessDefaultGw = 1010,
    kWirelessDefaultGw2 = 1062,
    kWirelessPrimaryDns = 1011,
    kWirelessSecondaryDns = 1068,
    kWirelessPort = 1004,
};

// The six address edits in the order they are checked.
inline constexpr std::array<int, 6> kWirelessAddressControls{
    kWirelessIpAddress,  kWirelessSubnetMask, kWirelessDefaultGw,
    kWirelessDefaultGw2, kWirelessPrimaryDns, kWirelessSecondaryDns};

// The 13 channel boxes, channel 1 to 13 (1037, channel 14, is never read).
inline constexpr std::array<int, 13> kWirelessChannelBoxes{1013, 1014, 1015, 1019, 1021, 1022, 1023,
                                                           1031, 1032, 1033, 1034, 1035, 1036};

// Edit limits (typing only).
inline constexpr int kSsidLimit = 32;
inline constexpr int kKeyLimit = 26;
inline constexpr int kAddressLimit = 15; // not for the two DNS edits
inline constexpr int kPortLimit = 5;

// What the profile controls show.
struct WirelessProfileView {
    std::string ssid;
    int encryptionIndex = 0;              // "無効", 64-bit, 128-bit
    std::string key;                      // empty for "無効"
    int dhcpIndex = 1;                    // "DHCP OFF", "DHCP ON"
    std::array<std::string, 6> addresses; // dotted, empty when not set
    bool operator==(const WirelessProfileView&) const = default;
};

// The profile controls as the user left them (texts for the checks).
struct WirelessProfileInput {
    std::string ssid;
    int encryptionIndex = 0;
    std::string key;
    int dhcpIndex = 0;
    std::array<std::string, 6> addresses;
};

// What the other controls show.
struct WirelessGeneralView {
    std::array<bool, 13> channels{}; // ticked boxes, channel 1 first
    int dataRateIndex = 0;           // "BEST", "1(Mbps)", "2(Mbps)", "5.5(Mbps)", "11(Mbps)"
    std::string port;
    std::string identifier; // in upper case
    bool operator==(const WirelessGeneralView&) const = default;
};

struct WirelessGeneralInput {
    std::string port;
    int dataRateIndex = 0;
    std::array<bool, 13> channels{};
};

// The key edit is editable for the WEP types only; choosing "無効" empties it.
constexpr bool KeyEditable(int encryptionIndex) {
    return encryptionIndex == 1 || encryptionIndex == 2;
}
// "DHCP ON" makes the IP address, subnet mask and gateway 1 edits read-only
// (their text stays and is still checked and stored).
constexpr bool FixedAddressesEditable(int dhcpIndex) {
    return dhcpIndex == 0;
}

// An access point's settings save file taken in ("ﾌｧｲﾙ参照").
struct WirelessImport {
    std::string fileName; // CP932, without folder
    std::string mac;      // the 12 hexadecimal digits of the name
    ApSaveFileSettings settings;
    bool operator==(const WirelessImport&) const = default;
};

// Checks the chosen file's name, then reads it. On failure the message to
// show (CP932, stop icon): "ＡＰの設定保存ファイルではありません" for a name
// that is not "AP20" + 12 hexadecimal digits + ".txt", "ファイルのアクセスに
// 失敗しました" for a file that cannot be read.
std::variant<WirelessImport, std::string> ImportApSaveFile(std::string_view cp932FileName,
                                                           const std::filesystem::path& path);

class WirelessForm {
public:
    // The values of a fetched file.
    void Load(const WirelessValues& values) { loaded_ = values_ = values; }
    const WirelessValues& values() const { return values_; }

    // The 20 entries of the profile list: "%02d:%s" with the SSID, or
    // "%02d:未登録" when the SSID is empty (CP932).
    std::vector<std::string> ProfileList() const;
    WirelessProfileView Profile(int index) const;
    WirelessGeneralView General(std::string_view identifier) const;

    // "登録" and the first step of "更新": stores the controls into profile
    // `index` step by step (SSID, type, key, DHCP, the six addresses); the
    // first failure stops, with the steps before it stored. A text that is
    // still what its control showed for the loaded profile (the key with its
    // loaded type) is not checked: the loaded value goes back byte for byte.
    // So is the port in StoreGeneral.
    std::optional<FormFailure> StoreProfile(int index, const WirelessProfileInput& input);
    // The rest of "更新": port, data rate, the first 13 scan channels (the
    // 14th stays as read).
    std::optional<FormFailure> StoreGeneral(const WirelessGeneralInput& input);

    // "削除": every field of the profile emptied.
    void ClearProfile(int index);
    // "ＩＰｺｰﾄﾞﾚｽ情報へコンバート": the imported SSID, type and key into the
    // profile, unchecked (checked when the profile is next stored). Returns
    // what the SSID, type and key controls show now (a type other than "0"
    // or "1" as 128-bit); the other controls keep what they show.
    WirelessProfileView Convert(int index, const ApSaveFileSettings& imported);

private:
    WirelessValues loaded_; // as fetched
    WirelessValues values_;
};

} // namespace kit
