#include "skyvane/operations/restore_settings_operation.h"

#include "common/platform/atomic_file.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane {
namespace {

constexpr auto npos = std::string_view::npos;

// The value after `key` in a "get" answer, up to the line's CR.
std::string ValueAfter(std::string_view answer, std::string_view key) {
    const std::size_t at = answer.find(key);
    std::string_view value = answer.substr(at + key.size());
    return std::string(value.substr(0, value.find('\r')));
}

} // namespace

RestoreSettingsOperation::RestoreSettingsOperation(OperationPort& port,
                                                   std::filesystem::path programDirectory)
    : SettingsOperation(port, code::kStartRestoreSettings, std::move(programDirectory)) {}

std::optional<int> RestoreSettingsOperation::checkRequest() {
    const auto filter = FilterForFile(request().fileName, request().kind);
    if (!resolveSaveFile() || !filter)
        return msg::kBadFileName;
    filter_ = *filter;
    return std::nullopt;
}

void RestoreSettingsOperation::onConnected() {
    progress(msg::kUpdatingSettings);
}

Step RestoreSettingsOperation::send(std::string_view line, int timerMs) {
    clearAnswer();
    if (!sendLine(line))
        return fail(msg::kNetworkFailed);
    restartTimer(timerMs);
    return Step::Running;
}

std::string_view RestoreSettingsOperation::listCommand(std::string_view accessPointCommand) const {
    // Only an access point has spec and ACL lists; others get an empty line.
    return filter_ == DeviceFilter::AccessPoint ? accessPointCommand : std::string_view{};
}

Step RestoreSettingsOperation::onLoggedIn(std::string_view text) {
    if (HasErrorWord(text))
        return fail(msg::kScenarioInvalid);
    const auto file = kit::ReadWholeFile(saveFile());
    if (!file)
        return fail(msg::kFileUnreadable);
    // The whole file is converted before anything is changed, so a file with
    // a line that does not go out as one console line changes nothing on the
    // device.
    script_ = BuildRestoreScript(*file, filter_);
    if (script_.status == RestoreScript::Status::NoPassword)
        return fail(msg::kFileUnreadable);
    if (script_.status == RestoreScript::Status::TooLong)
        return fail(msg::kScenarioInvalid);
    passwordStep_ = 1;
    return send("set password");
}

Step RestoreSettingsOperation::changePassword(std::string_view text) {
    const PromptKind prompt = ClassifyPrompt(text);
    const PromptKind change = ClassifyChangePrompt(text);
    if (prompt == PromptKind::Other) {
        if (passwordStep_ == 1 && change == PromptKind::OldPassword) {
            passwordStep_ = 2;
            return send(request().password);
        }
        if (passwordStep_ == 2 && change == PromptKind::NewPassword) {
            passwordStep_ = 3;
            return send(script_.password);
        }
        if (passwordStep_ == 3 && change == PromptKind::ConfirmPassword) {
            passwordStep_ = 4;
            return send(script_.password);
        }
        if (passwordStep_ == 4 && change == PromptKind::PasswordConfirmed) {
            passwordStep_ = 5;
            return send(listCommand("del spec all"));
        }
    } else if (prompt == PromptKind::CommandPrompt && passwordStep_ == 5) {
        setState(kSending);
        return send(listCommand("del acl all"));
    }
    return Step::Running;
}

Step RestoreSettingsOperation::onSessionText(std::string_view text) {
    if (state() == kChangingPassword) {
        if (HasErrorWord(text))
            return fail(msg::kScenarioInvalid);
        return changePassword(text);
    }
    if (state() != kSending)
        return Step::Running;
    if (!collectAnswer(text))
        return Step::Running;
    if (HasErrorWord(answer()))
        return fail(msg::kScenarioInvalid);
    if (answer().size() > kMaxAnswerBytes)
        return fail(msg::kNetworkFailed);
    if (dialogue_ != Dialogue::None)
        return runDialogue(answer());
    // Incomplete: the rest may still come, within the deadline the line got
    // when it went out (more text does not lengthen it).
    if (!HasCommandPrompt(answer()))
        return Step::Running;
    return nextCommand();
}

Step RestoreSettingsOperation::runDialogue(std::string_view answer) {
    const bool radius = dialogue_ == Dialogue::RadiusSecret;
    // The answer to "get radiussecret" / "get passphrase" holds the old value.
    const std::string_view valueKey = radius ? "RADIUS Secret: " : "\r\nPassphrase: ";
    if (answer.find(valueKey) != npos)
        oldSecret_ = ValueAfter(answer, valueKey);
    if (HasCommandPrompt(answer)) {
        // The "get" answer ends here; a prompt after the "set" is no dialogue.
        if (dialogueSetSent_)
            return fail(msg::kNetworkFailed);
        dialogueSetSent_ = true;
        return send(radius ? "set radiussecret" : "set passphrase");
    }
    const PromptKind step = ClassifyChangePrompt(answer);
    if (step == (radius ? PromptKind::OldRadiusSecret : PromptKind::OldPassphrase))
        return send(oldSecret_);
    if (step == (radius ? PromptKind::NewRadiusSecret : PromptKind::NewPassphrase))
        return send(newSecret_);
    if (step == (radius ? PromptKind::ConfirmRadiusSecret : PromptKind::ConfirmPassphrase)) {
        dialogue_ = Dialogue::None;
        // The device takes its time to apply a passphrase.
        return send(newSecret_, radius ? kAnswerMs : kPassphraseConfirmMs);
    }
    // Neither a prompt nor a step of the dialogue: the rest of the answer may
    // still come. The answer timer, not restarted here, bounds the wait and
    // fails an unexpected answer with 105.
    return Step::Running;
}

Step RestoreSettingsOperation::nextCommand() {
    if (next_ == script_.commands.size()) {
        setState(kRebooting);
        return send("reboot");
    }
    const std::string& command = script_.commands[next_++];
    static constexpr std::string_view kSetSecret = "set radiussecret";
    static constexpr std::string_view kSetPassphrase = "set passphrase";
    const auto valueOf = [&](std::size_t skip) {
        return command.size() > skip ? command.substr(skip) : std::string();
    };
    if (command.starts_with(kSetSecret)) {
        newSecret_ = valueOf(kSetSecret.size() + 1);
        dialogue_ = Dialogue::RadiusSecret;
        dialogueSetSent_ = false;
        oldSecret_.clear();
        return send("get radiussecret");
    }
    if (command.starts_with(kSetPassphrase)) {
        newSecret_ = valueOf(kSetPassphrase.size() + 1);
        dialogue_ = Dialogue::Passphrase;
        dialogueSetSent_ = false;
        oldSecret_.clear();
        return send("get passphrase");
    }
    return send(command);
}

Step RestoreSettingsOperation::onSessionTimer() {
    return rebootTimer(kRebootStates);
}

Step RestoreSettingsOperation::onSessionCancel() {
    if (state() == kSending)
        clearAnswer();
    return cancelWithQuit(kRebootStates);
}

Step RestoreSettingsOperation::onSessionClosed(int) {
    return closedAfterReboot(kRebootStates);
}

Step RestoreSettingsOperation::onDatagram(const DiscoveryReply& reply) {
    return restartedDeviceReply(kRebootStates, reply);
}

} // namespace skyvane
