/*
 * Converts between the shared settings and the dialog's text form, and validates the form.
 * FormFromSettings renders the ports as decimal text and maps the COM port to a list index.
 * AdoptSettingsForm checks the two ports, then the server address, user name, password and image
 * path, writing each into the settings as it passes and stopping at the first failure. The check
 * helpers return a message id on failure or nullopt on success.
 */
#include "trelliq/settings_form.h"

#include "common/platform/serial_port_name.h"
#include "common/text/cp932.h"
#include "trelliq/trelliq_strings.h"

#include <algorithm>

namespace trelliq {
namespace {

bool AllBytesIn(std::string_view text, unsigned char low, unsigned char high) {
    return std::all_of(text.begin(), text.end(), [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= low && byte <= high;
    });
}

// A port: 1..5 characters, digits only, 1..65535.
std::optional<int> CheckPort(std::string_view text, int& value) {
    // Example: "70000" passes the length and digit checks but fails the range check below.
    if (text.empty() || text.size() > 5) {
        return kDataLengthInvalid;
    }
    if (!AllBytesIn(text, '0', '9')) {
        return kDataContentInvalid;
    }
    int number = 0;
    for (const char c : text) {
        // With at most five digits the largest value is 99999, so the int cannot overflow.
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 65535) {
        return kDataContentInvalid;
    }
    // The value is written only on success, so a failing port leaves its setting unchanged.
    value = number;
    return std::nullopt;
}

std::optional<int> CheckServerAddress(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.size() < 7 || text.size() > 15) {
        return kDataLengthInvalid;
    }
    return kit::IsValidServerAddress(text) ? std::nullopt : std::optional<int>(kDataContentInvalid);
}

// User name, password and image path: empty, or at most `maxBytes` bytes of
// printable ASCII without the space.
std::optional<int> CheckFtpText(std::string_view text, std::size_t maxBytes) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.size() > maxBytes) {
        return kDataLengthInvalid;
    }
    return AllBytesIn(text, 0x21, 0x7E) ? std::nullopt : std::optional<int>(kDataContentInvalid);
}

// These checks allow 40 bytes while typing is limited to 32, so a longer value loaded from the
// settings file can still be adopted.
constexpr std::size_t kMaxAccountBytes = 40;
constexpr std::size_t kMaxImagePathBytes = 64;

} // namespace

SettingsForm FormFromSettings(const kit::SharedSettings& settings) {
    SettingsForm form;
    form.port = std::to_string(static_cast<unsigned>(settings.port));
    form.port2 = std::to_string(static_cast<unsigned>(settings.port2));
    form.serverAddress = settings.serverAddress;
    form.userName = settings.userName;
    form.password = settings.password;
    form.imagePath = settings.imagePath;
    form.comSelection = SelectionForComPort(settings.comPort);
    return form;
}

std::optional<FormError> AdoptSettingsForm(const SettingsForm& form,
                                           kit::SharedSettings& settings) {
    if (auto message = CheckPort(form.port, settings.port)) {
        return FormError{SettingsField::Port, *message};
    }
    if (auto message = CheckPort(form.port2, settings.port2)) {
        return FormError{SettingsField::Port2, *message};
    }
    struct TextField {
        SettingsField field;
        const std::string& text;
        std::string& adopted;
        std::optional<int> failure;
    };
    // All four checks run while the array is built, before anything is adopted; the loop then
    // adopts in order up to the first failure.
    const TextField texts[] = {
        {SettingsField::ServerAddress, form.serverAddress, settings.serverAddress,
         CheckServerAddress(form.serverAddress)},
        {SettingsField::UserName, form.userName, settings.userName,
         CheckFtpText(form.userName, kMaxAccountBytes)},
        {SettingsField::Password, form.password, settings.password,
         CheckFtpText(form.password, kMaxAccountBytes)},
        {SettingsField::ImagePath, form.imagePath, settings.imagePath,
         CheckFtpText(form.imagePath, kMaxImagePathBytes)},
    };
    for (const auto& text : texts) {
        if (text.failure) {
            return FormError{text.field, *text.failure};
        }
        text.adopted = text.text;
    }
    settings.comPort = ComPortForSelection(form.comSelection);
    return std::nullopt;
}

int ComPortForSelection(int index) {
    // Index 0, -1 and anything at or beyond kComPortCount all give COM1; for example, index 2
    // gives COM3.
    return index >= 1 && index < kComPortCount ? index + 1 : 1;
}

int SelectionForComPort(int comPort) {
    // Example: COM3 gives index 2, and 0 or 10 give -1.
    return comPort >= 1 && comPort <= kComPortCount ? comPort - 1 : -1;
}

std::string ComPortListEntry(int number, bool available) {
    return kit::Sjis(available ? "有効:" : "無効:") + kit::ComPortDisplayName(number);
}

} // namespace trelliq
