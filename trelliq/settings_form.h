#pragma once

// The environment settings dialog as plain data: what its fields hold, their
// input limits, the order in which "更新" checks them, and how each checked
// field is adopted into the shared settings. The dialog only moves texts
// between its widgets and a SettingsForm.

#include "common/settings/shared_settings.h"

#include <array>
#include <optional>
#include <string>

namespace trelliq {

enum class SettingsField { Port, Port2, ServerAddress, UserName, Password, ImagePath, ComPort };

// The fields as the user left them; texts are CP932 bytes.
struct SettingsForm {
    std::string port;
    std::string port2;
    std::string serverAddress;
    std::string userName;
    std::string password;
    std::string imagePath;
    int comSelection = -1; // index in the serial-port list; -1 when nothing is selected

    bool operator==(const SettingsForm&) const = default;
};

// What the user can type into a field. A value loaded from the settings file
// may be longer; it is shown whole and "更新" checks it.
struct FieldLimit {
    SettingsField field;
    int typingLimit; // bytes
};

inline constexpr std::array<FieldLimit, 6> kSettingsInputLimits{{
    {SettingsField::Port, 5},
    {SettingsField::Port2, 5},
    {SettingsField::ServerAddress, 15},
    {SettingsField::UserName, 32},
    {SettingsField::Password, 32},
    {SettingsField::ImagePath, 64},
}};

// The serial ports the dialog offers: COM1..COM9, list index n-1.
inline constexpr int kComPortCount = 9;

// The first field that fails, with the message to show for it.
struct FormError {
    SettingsField field;
    int messageId; // kDataLengthInvalid or kDataContentInvalid

    bool operator==(const FormError&) const = default;
};

// The fields filled from the settings held in memory.
SettingsForm FormFromSettings(const kit::SharedSettings& settings);

// Checks the fields in the dialog's order. Each field that passes is adopted
// into `settings` at once, so after a failure the fields before it are
// already changed in memory. The serial port always passes.
std::optional<FormError> AdoptSettingsForm(const SettingsForm& form, kit::SharedSettings& settings);

// List index 1..8 selects COM2..COM9; index 0, nothing selected or typed
// text selects COM1.
int ComPortForSelection(int index);
// The list index that shows `comPort`; -1 (nothing) outside 1..9.
int SelectionForComPort(int comPort);

// A serial-port list entry: "有効:COM3" when the port could be opened,
// "無効:COM3" when not (CP932).
std::string ComPortListEntry(int number, bool available);

} // namespace trelliq
