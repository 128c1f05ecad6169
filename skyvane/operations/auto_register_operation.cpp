/*
 * Runs automatic registration as a state machine, first over a console session and then over
 * discovery datagrams. takeRequest takes the MAC text and the login, and checkRequest parses the
 * MAC. After login, "autorequest" is sent and its executed answer awaited. The console's close
 * starts the report wait, and a matching report leads to the restart wait and a search for both
 * reported MACs. Cancels route through stopRegistration, which repeats stop-registration on the
 * timer until it is answered or the retries run out.
 */
#include "skyvane/operations/auto_register_operation.h"

#include "skyvane/operations/skyvane_strings.h"

namespace skyvane {
namespace {

// The access point's answer once it has entered registration mode.
constexpr std::string_view kExecuted = "autorequest  excute !!";
constexpr std::size_t kMaxAnswerBytes = 1 << 16;

bool IsAccessPointKind(int kind) {
    return kind == 1 || kind == 8;
}

} // namespace

ConsoleRequest AutoRegisterOperation::takeRequest(const MessageBlock& block) {
    const auto* request = std::get_if<AutoRegisterRequest>(&block.request);
    // A block without an AutoRegisterRequest yields a default request, and macText_ and the
    // failure text stay unset.
    if (request == nullptr)
        return {};
    macText_ = request->mac;
    setFailureText(request->console.ip);
    return request->console;
}

std::optional<int> AutoRegisterOperation::checkRequest() {
    const auto mac = ParseMacText(macText_);
    if (!mac) // nothing could recognise its report or end its registration mode
        return msg::kNetworkFailed;
    // mac_ is what report matching and stop-registration use.
    mac_ = *mac;
    return std::nullopt;
}

Step AutoRegisterOperation::onLoggedIn(std::string_view) {
    if (!sendLine("autorequest"))
        return fail(msg::kNetworkFailed);
    restartTimer(kAnswerMs);
    setState(kAwaitExecute);
    return Step::Running;
}

Step AutoRegisterOperation::onSessionText(std::string_view text) {
    if (state() != kAwaitExecute)
        return Step::Running;
    const PromptKind prompt = ClassifyPrompt(text);
    // Login and password prompts are skipped so they never enter answer_.
    if (prompt == PromptKind::Login || prompt == PromptKind::Password)
        return Step::Running;
    // The answer may come in pieces; it is kept until the words are complete.
    answer_ += text;
    // Only the last kExecuted.size() bytes are kept, which still holds a phrase split across
    // pieces.
    if (answer_.size() > kMaxAnswerBytes)
        answer_.erase(0, answer_.size() - kExecuted.size());
    // Once found, the state leaves kAwaitExecute, so later text is ignored.
    if (answer_.find(kExecuted) != std::string::npos) {
        restartTimer(kAnswerMs);
        setState(kAwaitClose);
    }
    return Step::Running;
}

bool AutoRegisterOperation::leaveConsole() {
    port().stopTimer();
    port().consoleClose();
    // The console is closed before discovery opens; stop requests and reports then travel as
    // datagrams.
    return port().discoveryOpen();
}

Step AutoRegisterOperation::stopRegistration(int firstMs) {
    // For a kind outside IsAccessPointKind, no stop request is sent and the operation fails at
    // once.
    if (!IsAccessPointKind(request().kind))
        return fail(msg::kCancelledRestartDevice);
    restartTimer(firstMs);
    setState(kStopping);
    return Step::Running;
}

Step AutoRegisterOperation::sendStopRegistration() {
    return port().discoverySend(BuildStopRegistrationRequest(mac_), {}) ? Step::Running
                                                                        : fail(msg::kNetworkFailed);
}

Step AutoRegisterOperation::onSessionClosed(int) {
    switch (state()) {
    case kQuitting:
        if (!leaveConsole())
            return fail(msg::kNetworkFailed);
        // Even a cancel answered by "quit" ends registration mode, with the first stop request
        // after kRestartWaitMs.
        return stopRegistration(kRestartWaitMs);
    case kAwaitClose:
        if (!leaveConsole())
            return fail(msg::kNetworkFailed);
        // A cancel recorded during kAwaitClose is acted on here, once the console is gone.
        if (cancelled_)
            return stopRegistration(kRestartWaitMs);
        progress(msg::kUpdatingByAutoRegister);
        restartTimer(kReportMs);
        setState(kAwaitReport);
        return Step::Running;
    case kAwaitExecute:
        return fail(msg::kNetworkFailed);
    default:
        return Step::Running;
    }
}

Step AutoRegisterOperation::onSessionTimer() {
    switch (state()) {
    case kQuitting:
        return fail(msg::kCancelled);
    case kAwaitReport:
        return fail(msg::kAutoRegisterFailed);
    case kStopping:
        // stopRetries_ allows sends at counts 0 to 9, ten timer-driven sends, and the eleventh
        // expiry fails as cancelled.
        if (stopRetries_ > kMaxStopRetries)
            return fail(msg::kCancelled);
        ++stopRetries_;
        // If the send fails, the failure step it returned ends the tick.
        if (sendStopRegistration() == Step::Finished)
            return Step::Finished;
        restartTimer(kStopMs);
        return Step::Running;
    case kRestarting:
    case kConfirming:
        return confirmRestartTick(kRestartStates, msg::kCheckConnection);
    default: // no answer to "autorequest", or the console did not close
        return fail(msg::kNetworkFailed);
    }
}

Step AutoRegisterOperation::onSessionCancel() {
    switch (state()) {
    case kAwaitExecute:
        // A cancel before registration mode asks the console to quit; its close then still runs
        // the stop sequence.
        if (!sendLine("quit"))
            return fail(msg::kCancelled);
        restartTimer(kAnswerMs);
        setState(kQuitting);
        return Step::Running;
    case kAwaitClose:
        cancelled_ = true; // registration mode is ended once the console has closed
        return Step::Running;
    case kAwaitReport:
        // In registration mode, one stop request goes out at once and the timer repeats it every
        // kStopMs.
        if (sendStopRegistration() == Step::Finished)
            return Step::Finished;
        return stopRegistration(kStopMs);
    case kQuitting:
    // Further cancels while already stopping change nothing.
    case kStopping:
        return Step::Running;
    default:
        return fail(msg::kCancelled);
    }
}

Step AutoRegisterOperation::onDatagram(const DiscoveryReply& reply) {
    switch (state()) {
    case kAwaitReport:
        if (reply.Is(Command::RegistrationReport)) {
            const RegistrationReport report = ReadRegistrationReport(reply);
            // A report naming this MAC as either device is accepted. Other reports are ignored and
            // leave the report timer running.
            if (report.deviceA == mac_ || report.deviceB == mac_) {
                report_ = report;
                progress(msg::kRestarting);
                restartTimer(kAfterReportMs);
                setState(kRestarting);
            }
        }
        return Step::Running;
    case kStopping:
        // The access point's stop answer ends the operation as cancelled.
        return reply.Is(Command::RegistrationStopped) ? fail(msg::kCancelled) : Step::Running;
    case kConfirming:
        if (reply.Is(Command::SearchReply)) {
            const MacAddress mac = SearchReplyMac(reply);
            // The flags build up across replies in any order, so both devices may be seen in
            // separate replies. A report naming the same MAC twice is met by one reply.
            seenA_ = seenA_ || mac == report_.deviceA;
            seenB_ = seenB_ || mac == report_.deviceB;
            if (seenA_ && seenB_)
                return succeed(request().ip);
        }
        return Step::Running;
    default:
        return Step::Running;
    }
}

} // namespace skyvane
