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
    if (!inLogin())
        return state() == kIdle ? Step::Running : onSessionText(text);
    const PromptKind prompt = classifyPrompt(text);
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
    if (inLogin())
        return fail(msg::kNetworkFailed);
    return state() == kIdle ? Step::Running : onSessionClosed(code);
}

ConsoleRequest ConsoleOperation::takeRequest(const MessageBlock& block) {
    const auto* request = std::get_if<ConsoleRequest>(&block.request);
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

} // namespace skyvane
