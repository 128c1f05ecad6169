/*
 * Drives one ACL addition over a console session. After login, each command line is sent in turn
 * and its answer is gathered until a prompt appears. When the commands run out, "reboot" is sent.
 * Timers, cancels, closes and discovery replies go to the shared reboot handling keyed by
 * kRebootStates.
 */
#include "skyvane/operations/acl_add_operation.h"

#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane {

std::optional<int> AclAddOperation::checkRequest() {
    // The failure text is set to the IP before any step runs.
    setFailureText(request().ip);
    return std::nullopt;
}

void AclAddOperation::onConnected() {
    progress(msg::kAddingAcl);
}

Step AclAddOperation::onLoggedIn(std::string_view) {
    return sendNext();
}

Step AclAddOperation::sendNext() {
    answer_.clear();
    const auto& commands = request().commands;
    // The count is capped at kMaxCommands: with 10 commands only 8 go out, and the ninth send is
    // "reboot". With no commands, the first send is "reboot".
    const bool last = sent_ >= std::min(commands.size(), kMaxCommands);
    if (!sendLine(last ? std::string_view("reboot") : std::string_view(commands[sent_])))
        return fail(msg::kNetworkFailed);
    ++sent_;
    restartTimer(kAnswerMs);
    setState(last ? kRebooting : kSending);
    return Step::Running;
}

Step AclAddOperation::onSessionText(std::string_view text) {
    // Text in any other state, including the answer to "reboot", is ignored here.
    if (state() != kSending)
        return Step::Running;
    // The answer is collected across its pieces: an error word in it fails
    // at once; otherwise the next line goes out once the prompt has come.
    answer_ += text;
    if (HasErrorWord(answer_))
        return fail(msg::kSetAgain);
    if (answer_.size() > kMaxAnswerBytes)
        return fail(msg::kNetworkFailed);
    if (!HasCommandPrompt(answer_))
        return Step::Running;
    return sendNext();
}

Step AclAddOperation::onSessionTimer() {
    return rebootTimer(kRebootStates);
}

Step AclAddOperation::onSessionCancel() {
    return cancelWithQuit(kRebootStates);
}

Step AclAddOperation::onSessionClosed(int) {
    return closedAfterReboot(kRebootStates);
}

Step AclAddOperation::onDatagram(const DiscoveryReply& reply) {
    return restartedDeviceReply(kRebootStates, reply);
}

} // namespace skyvane
