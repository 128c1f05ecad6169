#pragma once

// ACL addition on one access point: logs in, sends the access-control-list
// lines (an answer with an error word fails with message 107), and restarts
// the access point with "reboot". With the request's wait flag (the last
// access point of a one-at-a-time batch) it waits 25 s, then searches until
// the access point answers again; a batch of several access points at once
// sets it on none and confirms every restart at its end
// (RestartConfirmOperation). The request is the console request with its
// command lines.

#include "skyvane/operations/console_operation.h"

namespace skyvane {

class AclAddOperation : public ConsoleOperation {
public:
    enum State : int {
        kSending = 4,
        kQuitting = 5,
        kRebooting = 6,
        kRestarting = 7,
        kConfirming = 8,
    };
    static constexpr RebootStates kRebootStates{
        kSending, kQuitting, kRebooting, {kRestarting, kConfirming}};
    static constexpr std::size_t kMaxCommands = 8;
    // An answer that grows beyond this without a prompt is given up.
    static constexpr std::size_t kMaxAnswerBytes = 1 << 16;

    explicit AclAddOperation(OperationPort& port) : ConsoleOperation(port, code::kStartAclAdd) {}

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
    // The next command line, or "reboot" when none is left.
    Step sendNext();

    std::size_t sent_ = 0;
    std::string answer_; // to the last command, until its prompt
};

} // namespace skyvane
