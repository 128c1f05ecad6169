#pragma once

// RestoreSettingsOperation (05): writes a save file back into a device. It
// logs in with the device's current password, changes it to the one the file
// recorded, empties an access point's spec and ACL lists, sends every line of
// the file that the key table converts (running the device's own dialogues
// for the RADIUS secret and the passphrase) and ends with "reboot". With the
// wait flag it then waits for the device to restart and finds it again by
// search.

#include "skyvane/console/setting_key_table.h"
#include "skyvane/operations/settings_operation.h"

#include <filesystem>
#include <string>
#include <vector>

namespace skyvane {

class RestoreSettingsOperation : public SettingsOperation {
public:
    enum State : int {
        kChangingPassword = 3, // after the login, still state 3
        kSending = 4,
        kCancelling = 5,
        kRebooting = 6,
        kWaitingRestart = 7,
        kSearching = 8,
    };
    static constexpr RebootStates kRebootStates{
        kSending, kCancelling, kRebooting, {kWaitingRestart, kSearching}};

    RestoreSettingsOperation(OperationPort& port, std::filesystem::path programDirectory);

    Step onDatagram(const DiscoveryReply& reply) override;

protected:
    std::optional<int> checkRequest() override;
    void onConnected() override;
    Step onLoggedIn(std::string_view text) override;
    Step onSessionText(std::string_view text) override;
    Step onSessionTimer() override;
    Step onSessionCancel() override;
    Step onSessionClosed(int code) override;

private:
    enum class Dialogue { None, RadiusSecret, Passphrase };

    Step send(std::string_view line, int timerMs = kAnswerMs);
    Step changePassword(std::string_view text);
    Step sendSetting(std::string_view text);
    Step runDialogue(std::string_view text);
    Step nextCommand();
    std::string_view listCommand(std::string_view accessPointCommand) const;

    DeviceFilter filter_ = DeviceFilter::AccessPoint;
    RestoreScript script_;
    std::size_t next_ = 0;
    int passwordStep_ = 0; // 1..5 within state 3
    Dialogue dialogue_ = Dialogue::None;
    bool dialogueSetSent_ = false; // "set radiussecret" / "set passphrase" went out
    std::string oldSecret_, newSecret_;
};

} // namespace skyvane
