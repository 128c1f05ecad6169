#include "skyvane/operations/encryption_type_operation.h"

#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane {
namespace {

constexpr std::string_view kSetPassphrase = "set passphrase";
constexpr std::string_view kOldPassphraseKey = "\r\nPassphrase: ";

// A command line that goes out as exactly one console line: no control byte
// (CR, LF, NUL) that would end it early or start a second command.
bool IsOneLine(const std::string& command) {
    return command.size() <= EncryptionTypeOperation::kMaxCommandLength &&
           std::none_of(command.begin(), command.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

} // namespace

EncryptionTypeOperation::EncryptionTypeOperation(OperationPort& port)
    : ConsoleOperation(port, code::kStartEncryption) {}

std::optional<int> EncryptionTypeOperation::checkRequest() {
    // Every result names the device, so that the batch finds its row.
    setFailureText(request().ip);
    const auto& commands = request().commands;
    if (commands.empty() || commands.size() > kMaxCommands ||
        !std::all_of(commands.begin(), commands.end(), IsOneLine))
        return msg::kSetAgain;
    return std::nullopt;
}

void EncryptionTypeOperation::onConnected() {
    progress(msg::kSettingEncryption);
}

Step EncryptionTypeOperation::send(std::string_view line, int timerMs) {
    answer_.clear();
    if (!sendLine(line))
        return fail(msg::kNetworkFailed);
    restartTimer(timerMs);
    return Step::Running;
}

Step EncryptionTypeOperation::onLoggedIn(std::string_view) {
    setState(kSending);
    return nextCommand();
}

Step EncryptionTypeOperation::nextCommand() {
    const auto& commands = request().commands;
    if (next_ == commands.size()) {
        setState(kRebooting);
        return send("reboot");
    }
    const std::string& command = commands[next_++];
    if (command.find(kSetPassphrase) == std::string::npos)
        return send(command);
    // The device asks for the old passphrase before it takes a new one: read
    // it first, then run the change dialogue.
    constexpr std::size_t kValueAt = kSetPassphrase.size() + 1;
    newPassphrase_ = command.size() > kValueAt ? command.substr(kValueAt) : std::string();
    oldPassphrase_.clear();
    inDialogue_ = true;
    setPassphraseSent_ = false;
    return send("get passphrase");
}

Step EncryptionTypeOperation::onSessionText(std::string_view text) {
    if (state() != kSending || !answer_.collect(text))
        return Step::Running;
    const std::string& answer = answer_.text();
    if (HasErrorWord(answer))
        return fail(msg::kSetAgain);
    if (answer.size() > ConsoleAnswer::kMaxBytes)
        return fail(msg::kNetworkFailed);
    if (inDialogue_)
        return passphraseDialogue();
    // Incomplete: the rest may still come, within the deadline the line got
    // when it went out (more text does not lengthen it).
    if (!HasCommandPrompt(answer))
        return Step::Running;
    return nextCommand();
}

Step EncryptionTypeOperation::passphraseDialogue() {
    const std::string& answer = answer_.text();
    if (const std::size_t at = answer.find(kOldPassphraseKey); at != std::string::npos) {
        const std::string_view value =
            std::string_view(answer).substr(at + kOldPassphraseKey.size());
        oldPassphrase_ = std::string(value.substr(0, value.find('\r')));
    }
    if (HasCommandPrompt(answer)) {
        // The answer to "get passphrase" ends here; a prompt after "set
        // passphrase" means the device ran no dialogue.
        if (setPassphraseSent_)
            return fail(msg::kNetworkFailed);
        setPassphraseSent_ = true;
        return send(kSetPassphrase);
    }
    switch (ClassifyChangePrompt(answer)) {
    case PromptKind::OldPassphrase:
        return send(oldPassphrase_);
    case PromptKind::NewPassphrase:
        return send(newPassphrase_);
    case PromptKind::ConfirmPassphrase:
        inDialogue_ = false;
        // The device takes its time to apply a passphrase.
        return send(newPassphrase_, kPassphraseConfirmMs);
    default:
        // Not yet a step of the dialogue: the rest may still come. The answer
        // timer, not restarted here, fails an unexpected answer with 105.
        return Step::Running;
    }
}

Step EncryptionTypeOperation::onSessionTimer() {
    return rebootTimer(kRebootStates);
}

Step EncryptionTypeOperation::onSessionCancel() {
    if (state() == kSending)
        answer_.clear();
    return cancelWithQuit(kRebootStates);
}

Step EncryptionTypeOperation::onSessionClosed(int) {
    return closedAfterReboot(kRebootStates);
}

Step EncryptionTypeOperation::onDatagram(const DiscoveryReply& reply) {
    return restartedDeviceReply(kRebootStates, reply);
}

} // namespace skyvane
