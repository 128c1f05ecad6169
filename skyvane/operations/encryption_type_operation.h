#pragma once

// EncryptionTypeOperation (03): gives one access point or station the
// encryption type and key the encryption-type page chose. It logs in, sends
// the page's command lines one by one (running the device's passphrase
// dialogue for a "set passphrase" line), fails on an answer with an error
// word, and ends with "reboot". With the wait flag (the last device of a
// one-at-a-time batch) the operation then waits for the device's restart and
// finds it again by search; a batch of several devices at once sets it on none
// and confirms every restart at its end (RestartConfirmOperation).

#include "skyvane/operations/console_answer.h"
#include "skyvane/operations/console_operation.h"

#include <string>

namespace skyvane {

class EncryptionTypeOperation : public ConsoleOperation {
public:
    enum State : int {
        kSending = 4,
        kCancelling = 5,
        kRebooting = 6,
        kWaitingRestart = 7,
        kSearching = 8,
    };
    static constexpr RebootStates kRebootStates{
        kSending, kCancelling, kRebooting, {kWaitingRestart, kSearching}};
    // A start block holds at most eight command lines of 127 bytes.
    static constexpr std::size_t kMaxCommands = 8;
    static constexpr std::size_t kMaxCommandLength = 127;

    explicit EncryptionTypeOperation(OperationPort& port);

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
    Step send(std::string_view line, int timerMs = kAnswerMs);
    Step nextCommand();
    Step passphraseDialogue();

    ConsoleAnswer answer_; // since the last line sent
    std::size_t next_ = 0;
    bool inDialogue_ = false;
    bool setPassphraseSent_ = false;
    std::string oldPassphrase_, newPassphrase_;
};

} // namespace skyvane
