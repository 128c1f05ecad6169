#pragma once

// The base of every operation a worker thread runs. The worker creates one
// per start request and feeds it every event (commands, timer ticks, cancel,
// datagrams, console text and close) until a handler answers Finished; then
// it deletes the operation, which releases its sockets and timer.

#include "skyvane/console/console_line.h"
#include "skyvane/operations/message_block.h"
#include "skyvane/operations/operation_port.h"
#include "skyvane/protocol/discovery_codec.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace skyvane {

enum class Step { Running, Finished };

// The two states in which an operation confirms that a restarted device is
// back: the 25 s wait, then the search windows. Each operation numbers them.
struct RestartStates {
    int waiting;
    int searching;
};
inline constexpr int kRestartWaitMs = 25000;
inline constexpr int kConfirmWindowMs = 2000;
// Searches after the first one: at most eight 2-second windows in all.
inline constexpr int kMaxConfirmRetries = 6;

class DeviceOperation {
public:
    DeviceOperation(OperationPort& port, std::uint32_t startCode);
    virtual ~DeviceOperation();
    DeviceOperation(const DeviceOperation&) = delete;
    DeviceOperation& operator=(const DeviceOperation&) = delete;

    // The start request, a timer tick or the cancel request.
    virtual Step onCommand(const MessageBlock& block) = 0;
    virtual Step onDatagram(const DiscoveryReply& reply);
    virtual Step onConsoleText(std::string_view text);
    virtual Step onConsoleClosed(int code);

    int state() const { return state_; }
    std::uint32_t startCode() const { return startCode_; }

protected:
    OperationPort& port() { return port_; }
    void setState(int state) { state_ = state; }

    // Stops the timer and starts it again with a new period.
    void restartTimer(int milliseconds);
    // One console line: the text, CR LF and, after "quit" and "reboot", one
    // NUL byte. False when the text is too long or not every byte went out.
    bool sendLine(std::string_view text);

    // Posts the operation's result and answers Finished. `text` follows the
    // header words (target MAC, device IP); `devices` is a search's list.
    Step succeed(std::string text = {}, std::vector<DeviceRecord> devices = {},
                 std::vector<StationList> stationLists = {});
    Step fail(int messageId);
    // Text that follows the header words of a failure too (the device IP of
    // the settings operations, so that a batch finds the row).
    void setFailureText(std::string text) { failureText_ = std::move(text); }
    // A progress text from the string table.
    void progress(int messageId);

    // Shows "装置を再起動中です" and starts the 25 s wait in `states.waiting`.
    void beginRestartWait(RestartStates states);
    // The timer while a restarted device is looked for: after the wait the
    // first search broadcast, then one more per window; once eight windows
    // passed without the device, failure `notFoundMessageId`. The discovery
    // socket must be open. The operation itself recognises the device's reply.
    Step confirmRestartTick(RestartStates states, int notFoundMessageId);

private:
    OperationPort& port_;
    std::uint32_t startCode_;
    int state_ = 0;
    std::string failureText_;
    int confirmRetries_ = 0;
};

// The failure result for a start request that gets no operation (none is
// registered for its code, or another one runs): the result code of that
// start, `messageId`, and the device IP that the operation's own failure would
// carry (firmware and console requests), so a batch finds the row.
MessageBlockPtr RefusedStartResult(const MessageBlock& request, int messageId);

} // namespace skyvane
