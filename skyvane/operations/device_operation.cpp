/*
 * Holds what every operation shares: the port, the start code, the state number, and helpers that
 * send console lines, post progress and result blocks, and run the restart check. succeed and fail
 * each stop the timer, post one block under the start code's result code and answer Finished; the
 * destructor again stops the timer and closes the console. The restart helpers run in order:
 * beginRestartWait, then confirmRestartTick on each later tick.
 */
#include "skyvane/operations/device_operation.h"

#include "common/text/cp932.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane {

DeviceOperation::DeviceOperation(OperationPort& port, std::uint32_t startCode)
    : port_(port), startCode_(startCode) {}

// This runs however the operation ended, so a timer or console left open on a failure path is
// released too.
DeviceOperation::~DeviceOperation() {
    port_.stopTimer();
    port_.consoleClose();
}

Step DeviceOperation::onDatagram(const DiscoveryReply&) {
    return Step::Running;
}
Step DeviceOperation::onConsoleText(std::string_view) {
    return Step::Running;
}
Step DeviceOperation::onConsoleClosed(int) {
    return Step::Running;
}

void DeviceOperation::restartTimer(int milliseconds) {
    port_.stopTimer();
    port_.startTimer(milliseconds);
}

bool DeviceOperation::sendLine(std::string_view text) {
    if (text.size() > kMaxCommandBytes)
        return false;
    const std::string line = ConsoleLineBytes(text);
    // A partial write counts as a failure, since the device would see a cut command.
    return port_.consoleSend(line) == line.size();
}

Step DeviceOperation::succeed(std::string text, std::vector<DeviceRecord> devices,
                              std::vector<StationList> stationLists) {
    port_.stopTimer();
    auto block = MessageBlock::make(code::ResultOf(startCode_));
    block->ok = true;
    block->text = std::move(text);
    block->devices = std::move(devices);
    block->stationLists = std::move(stationLists);
    port_.post(std::move(block));
    return Step::Finished;
}

Step DeviceOperation::fail(int messageId) {
    port_.stopTimer();
    auto block = MessageBlock::make(code::ResultOf(startCode_));
    // A failure carries failureText_, which stays empty unless setFailureText ran, and no device
    // lists.
    block->messageId = messageId;
    block->text = failureText_;
    port_.post(std::move(block));
    return Step::Finished;
}

MessageBlockPtr RefusedStartResult(const MessageBlock& request, int messageId) {
    auto block = MessageBlock::make(code::ResultOf(request.code));
    block->messageId = messageId;
    if (const auto* firmware = std::get_if<FirmwareRequest>(&request.request))
        block->text = firmware->ip;
    else if (const auto* console = std::get_if<ConsoleRequest>(&request.request))
        block->text = console->ip;
    else if (const auto* registration = std::get_if<AutoRegisterRequest>(&request.request))
        block->text = registration->console.ip;
    return block;
}

void DeviceOperation::progress(int messageId) {
    std::string text = SkyvaneStrings().Text(messageId);
    if (text.size() > kMaxProgressBytes) {
        // Cut at a character boundary so no half double-byte character remains.
        std::size_t cut = 0;
        // Walks whole CP932 characters, where a lead byte takes two bytes. With a limit of 5 and
        // text "ab" followed by double-byte characters, at goes 1, 2, 4; the next width would
        // reach 6, so cut stays 4.
        for (std::size_t at = 0; at < kMaxProgressBytes;) {
            const std::size_t width = kit::IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
            if (at + width > kMaxProgressBytes)
                break;
            at += width;
            cut = at;
        }
        text.resize(cut);
    }
    auto block = MessageBlock::make(code::kProgress);
    block->text = std::move(text);
    port_.post(std::move(block));
}

void DeviceOperation::beginRestartWait(RestartStates states) {
    progress(msg::kRestarting);
    restartTimer(kRestartWaitMs);
    setState(states.waiting);
}

Step DeviceOperation::confirmRestartTick(RestartStates states, int notFoundMessageId) {
    if (state() == states.searching) {
        // Traced: the tick after the wait sends search 1 without counting; ticks while searching
        // raise the count 0 to 7 and send searches 2 to 8; the ninth tick sees 7 > 6 and fails.
        if (confirmRetries_ > kMaxConfirmRetries)
            return fail(notFoundMessageId);
        ++confirmRetries_;
    }
    // The search goes out with an empty target address; the operation's own onDatagram recognises
    // the reply.
    if (!port_.discoverySend(BuildSearchRequest(), {}))
        return fail(msg::kNetworkFailed);
    restartTimer(kConfirmWindowMs);
    setState(states.searching);
    return Step::Running;
}

} // namespace skyvane
