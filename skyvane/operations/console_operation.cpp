/*
 * Drives the console login shared by the console operations, then hands each event to the concrete
 * operation's hooks. start connects and arms the 2000 ms timer. onConsoleText advances through
 * login, password and command prompt, re-arming the timer at each step. Ticks, cancels and closes
 * during the login end the operation at once. The reboot helpers give the operations that end with
 * "reboot" one shared ending: "quit" on a cancel, success or a restart wait on the close, and an
 * access-point search on the timer.
 */
#include "skyvane/operations/console_operation.h"

#include "skyvane/operations/skyvane_strings.h"

namespace skyvane {

Step ConsoleOperation::start(const MessageBlock& block) {
    request_ = takeRequest(block);
    if (const auto failure = checkRequest())
        return fail(*failure);
    if (!port().consoleConnect(request_.ip))
        return fail(msg::kNetworkFailed);
    onConnected();
    restartTimer(kAnswerMs);
    setState(kAwaitLogin);
    return Step::Running;
}

Step ConsoleOperation::onCommand(const MessageBlock& block) {
    // Before the start, every block except the operation's own start code is ignored, so a stray
    // tick or cancel cannot finish an idle operation.
    if (state() == kIdle) {
        return block.code == startCode() ? start(block) : Step::Running;
    }
    if (block.code == code::kTimerTick) {
        // A refused login shows as a prompt that never comes.
        return inLogin() ? fail(msg::kNetworkFailed) : onSessionTimer();
    }
    if (block.code == code::kCancel) {
        return inLogin() ? fail(msg::kCancelled) : onSessionCancel();
    }
    return Step::Running;
}

Step ConsoleOperation::onConsoleText(std::string_view text) {
    // Once loggedIn_ is set, inLogin answers false whatever state the operation sets, so later
    // prompts go to onSessionText.
    if (!inLogin())
        return state() == kIdle ? Step::Running : onSessionText(text);
    const PromptKind prompt = ClassifyPrompt(text);
    if (state() == kAwaitLogin && prompt == PromptKind::Login) {
        if (!sendLine(request_.user))
            return fail(msg::kNetworkFailed);
        restartTimer(kAnswerMs);
        setState(kAwaitPassword);
    } else if (state() == kAwaitPassword && prompt == PromptKind::Password) {
        if (!sendLine(request_.password))
            return fail(msg::kNetworkFailed);
        restartTimer(kAnswerMs);
        setState(kAwaitPrompt);
    } else if (state() == kAwaitPrompt && prompt == PromptKind::CommandPrompt) {
        loggedIn_ = true;
        return onLoggedIn(text);
    }
    // Any other chunk during the login is ignored; the timer keeps running.
    return Step::Running;
}

Step ConsoleOperation::onConsoleClosed(int code) {
    // A close before the first command prompt is a failed login and ends with 105.
    if (inLogin())
        return fail(msg::kNetworkFailed);
    return state() == kIdle ? Step::Running : onSessionClosed(code);
}

ConsoleRequest ConsoleOperation::takeRequest(const MessageBlock& block) {
    const auto* request = std::get_if<ConsoleRequest>(&block.request);
    // A start block that carries another request type yields a default ConsoleRequest rather than
    // failing here.
    return request ? *request : ConsoleRequest{};
}

Step ConsoleOperation::onSessionText(std::string_view) {
    return Step::Running;
}
Step ConsoleOperation::onSessionTimer() {
    return fail(msg::kNetworkFailed);
}
Step ConsoleOperation::onSessionCancel() {
    return fail(msg::kCancelled);
}
Step ConsoleOperation::onSessionClosed(int) {
    return fail(msg::kNetworkFailed);
}

Step ConsoleOperation::cancelWithQuit(const RebootStates& states) {
    // A second cancel while "quit" is pending changes nothing; the close or the timer then ends
    // the operation with 118.
    if (state() == states.cancelling)
        return Step::Running;
    // Outside the sending state, or when "quit" cannot be written, the operation ends with 118 at
    // once instead of waiting for a close.
    if (state() != states.sending || !sendLine("quit"))
        return fail(msg::kCancelled);
    restartTimer(kAnswerMs);
    setState(states.cancelling);
    return Step::Running;
}

Step ConsoleOperation::closedAfterReboot(const RebootStates& states) {
    if (state() == states.cancelling)
        return fail(msg::kCancelled);
    if (state() == states.restart.waiting || state() == states.restart.searching)
        return Step::Running;
    if (state() != states.rebooting)
        return fail(msg::kNetworkFailed);
    // The answer timer and the console are released before the result, so neither fires during the
    // restart wait.
    port().stopTimer();
    port().consoleClose();
    // Only the value 1 asks to wait; for example 0 or 2 succeeds at once with the device IP as the
    // result text.
    if (request().waitForRestart != 1)
        return succeed(request().ip);
    beginRestartWait(states.restart);
    return Step::Running;
}

Step ConsoleOperation::rebootTimer(const RebootStates& states) {
    if (state() == states.cancelling)
        return fail(msg::kCancelled);
    if (state() == states.restart.waiting) {
        // For example, kind 1 opens discovery and sends the first search, while kind 3 succeeds
        // right after the 25 s wait.
        if (request().kind != 1 && request().kind != 8)
            return succeed(request().ip); // only access points are searched for
        if (!port().discoveryOpen())
            return fail(msg::kNetworkFailed);
        return confirmRestartTick(states.restart, msg::kCheckConnection);
    }
    if (state() == states.restart.searching)
        return confirmRestartTick(states.restart, msg::kCheckConnection);
    return fail(msg::kNetworkFailed); // no answer, or no close after "reboot"
}

Step ConsoleOperation::restartedDeviceReply(const RebootStates& states,
                                            const DiscoveryReply& reply) {
    // Matching the requested IP ignores the replies of other devices that answer the same search.
    if (state() == states.restart.searching && reply.Is(Command::SearchReply) &&
        ToDeviceRecord(reply).ip == request().ip)
        return succeed(request().ip);
    return Step::Running;
}

} // namespace skyvane
