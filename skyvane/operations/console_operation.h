#pragma once

// The base of the operations that work over a device's console: it connects
// to port 23, answers "login: " with the user name and "Password: " with the
// password (2000 ms for each prompt), and hands the logged-in session to the
// concrete operation at the first "-> ". States 1 to 3 belong to this login
// exchange; the operations number their own states from 4.

#include "skyvane/console/prompt.h"
#include "skyvane/operations/device_operation.h"

#include <optional>

namespace skyvane {

class ConsoleOperation : public DeviceOperation {
public:
    enum LoginState : int { kIdle = 0, kAwaitLogin = 1, kAwaitPassword = 2, kAwaitPrompt = 3 };
    // The deadline for each login prompt and for each command line's answer
    // with its prompt; the line that confirms a new passphrase gets longer,
    // since the device takes its time to apply it.
    static constexpr int kAnswerMs = 2000;
    static constexpr int kPassphraseConfirmMs = 5000;

    using DeviceOperation::DeviceOperation;

    Step onCommand(const MessageBlock& block) override;
    Step onConsoleText(std::string_view text) override;
    Step onConsoleClosed(int code) override;

protected:
    const ConsoleRequest& request() const { return request_; }

    // The device and login of the start request; an operation whose request
    // carries more keeps the rest here.
    virtual ConsoleRequest takeRequest(const MessageBlock& block);
    // Before connecting: a failure number stops the operation at once.
    virtual std::optional<int> checkRequest() { return std::nullopt; }
    // After a successful connect (e.g. a progress text).
    virtual void onConnected() {}
    // The first command prompt after the password: send the first command.
    virtual Step onLoggedIn(std::string_view text) = 0;
    // Everything after the login. Defaults ignore the event.
    virtual Step onSessionText(std::string_view text);
    virtual Step onSessionTimer();
    virtual Step onSessionCancel();
    virtual Step onSessionClosed(int code);
    // Other commands and datagrams after the start are ignored by default.

    bool loggedIn() const { return loggedIn_; }

    // The end that the operations share which restart their device with
    // "reboot" after their command lines, in each one's own state numbers.
    struct RebootStates {
        int sending;           // command lines going out
        int cancelling;        // "quit" sent after a cancel
        int rebooting;         // "reboot" sent
        RestartStates restart; // the wait flag's 25 s wait and search windows
    };
    // A cancel while sending sends "quit" and waits for the close (2000 ms);
    // any other cancel ends with 118.
    Step cancelWithQuit(const RebootStates& states);
    // The close after "quit" ends with 118; after "reboot" with success, or
    // with the wait flag starts the restart wait; while waiting or searching
    // it changes nothing; any other close is 105.
    Step closedAfterReboot(const RebootStates& states);
    // The timer after the command lines: "quit" unanswered is 118; after the
    // restart wait an access point (kind 1 or 8) is searched for until seen
    // (106 when not) and any other device succeeds; else 105.
    Step rebootTimer(const RebootStates& states);
    // A search reply from the restarted device ends the operation in success.
    Step restartedDeviceReply(const RebootStates& states, const DiscoveryReply& reply);

private:
    Step start(const MessageBlock& block);
    bool inLogin() const { return state() >= kAwaitLogin && state() <= kAwaitPrompt && !loggedIn_; }

    ConsoleRequest request_;
    bool loggedIn_ = false;
};

} // namespace skyvane
