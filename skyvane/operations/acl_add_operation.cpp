#include "skyvane/operations/acl_add_operation.h"

#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane {

std::optional<int> AclAddOperation::checkRequest() {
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
    const bool last = sent_ >= std::min(commands.size(), kMaxCommands);
    if (!sendLine(last ? std::string_view("reboot") : std::string_view(commands[sent_])))
        return fail(msg::kNetworkFailed);
    ++sent_;
    restartTimer(kAnswerMs);
    setState(last ? kRebooting : kSending);
    return Step::Running;
}

Step AclAddOperation::onSessionText(std::string_view text) {
    if (state() != kSending)
        return Step::Running;
    // The answer is judged whole, once the prompt after it has come.
    answer_ += text;
    if (answer_.size() > kMaxAnswerBytes)
        return fail(msg::kNetworkFailed);
    if (answer_.find("->") == std::string::npos)
        return Step::Running;
    if (hasErrorWord(answer_))
        return fail(msg::kSetAgain);
    return sendNext();
}

Step AclAddOperation::onSessionTimer() {
    switch (state()) {
    case kQuitting:
        return fail(msg::kCancelled);
    case kRestarting:
        if (request().kind != 1 && request().kind != 8)
            return succeed(request().ip);
        if (!port().discoveryOpen())
            return fail(msg::kNetworkFailed);
        return confirmRestartTick(kRestartStates, msg::kCheckConnection);
    case kConfirming:
        return confirmRestartTick(kRestartStates, msg::kCheckConnection);
    default: // no answer, or no close after "reboot"
        return fail(msg::kNetworkFailed);
    }
}

Step AclAddOperation::onSessionCancel() {
    switch (state()) {
    case kSending:
        if (!sendLine("quit"))
            return fail(msg::kCancelled);
        restartTimer(kAnswerMs);
        setState(kQuitting);
        return Step::Running;
    case kQuitting:
        return Step::Running;
    default:
        return fail(msg::kCancelled);
    }
}

Step AclAddOperation::onSessionClosed(int) {
    switch (state()) {
    case kQuitting:
        return fail(msg::kCancelled);
    case kRebooting:
        port().stopTimer();
        port().consoleClose();
        if (request().waitForRestart != 1)
            return succeed(request().ip);
        beginRestartWait(kRestartStates);
        return Step::Running;
    case kRestarting:
    case kConfirming:
        return Step::Running;
    default:
        return fail(msg::kNetworkFailed);
    }
}

Step AclAddOperation::onDatagram(const DiscoveryReply& reply) {
    if (state() == kConfirming && reply.is(Command::SearchReply) &&
        ToDeviceRecord(reply).ip == request().ip)
        return succeed(request().ip);
    return Step::Running;
}

} // namespace skyvane
