#pragma once

// Automatic registration: logs in to an access point (or station), puts it
// into registration mode with "autorequest" and waits up to 5.5 minutes for
// the report (0x0209) that a device registered itself with it, then for its
// restart (60 s), and confirms by search that both devices of the report are
// back. A cancel while the access point is in registration mode first ends
// that mode with stop-registration (0x0207), until the access point answers
// (0x0208) or ten more tries went unanswered.

#include "skyvane/operations/console_operation.h"

namespace skyvane {

class AutoRegisterOperation : public ConsoleOperation {
public:
    enum State : int {
        kAwaitExecute = 4, // "autorequest" sent
        kQuitting = 5,     // cancelled before registration mode: "quit" sent
        kAwaitClose = 6,   // registration mode starts when the console closes
        kAwaitReport = 7,  // registration mode
        kStopping = 8,     // stop-registration until answered
        kRestarting = 9,   // the access point restarts after the report
        kConfirming = 10,  // searching for both devices of the report
    };
    static constexpr int kReportMs = 330000;
    static constexpr int kAfterReportMs = 60000;
    static constexpr int kStopMs = 3000;
    static constexpr int kMaxStopRetries = 9;
    static constexpr RestartStates kRestartStates{kRestarting, kConfirming};

    explicit AutoRegisterOperation(OperationPort& port)
        : ConsoleOperation(port, code::kStartAutoRegister) {}

    Step onDatagram(const DiscoveryReply& reply) override;

protected:
    ConsoleRequest takeRequest(const MessageBlock& block) override;
    std::optional<int> checkRequest() override;
    Step onLoggedIn(std::string_view text) override;
    Step onSessionText(std::string_view text) override;
    Step onSessionTimer() override;
    Step onSessionCancel() override;
    Step onSessionClosed(int code) override;

private:
    // After the console closed: the discovery socket for what follows.
    bool leaveConsole();
    // Ends registration mode: stop-registration after `firstMs`, unless the
    // device is no access point (message 127).
    Step stopRegistration(int firstMs);
    Step sendStopRegistration();

    std::string macText_;
    MacAddress mac_{};
    std::string answer_; // to "autorequest", since it was sent
    bool cancelled_ = false;
    int stopRetries_ = 0;
    RegistrationReport report_;
    bool seenA_ = false;
    bool seenB_ = false;
};

} // namespace skyvane
