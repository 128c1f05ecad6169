#pragma once

// What a device operation may do to the world: the console connection, the
// discovery socket, its one periodic timer, and the result/progress sink. The
// worker thread gives each operation its own port (real sockets and a real
// timer); unit tests give it a fake one with virtual time.

#include "skyvane/operations/message_block.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace skyvane {

class OperationPort {
public:
    virtual ~OperationPort() = default;

    // Console on port 23 of the dotted IP. True when the connection completed
    // or is in progress; a connection that fails later shows only as silence.
    virtual bool consoleConnect(const std::string& ip) = 0;
    // Sends the bytes one at a time and returns how many went out; after a
    // complete line the adapter pauses so the device's answer arrives whole.
    virtual std::size_t consoleSend(std::string_view bytes) = 0;
    virtual void consoleClose() = 0;

    // The discovery socket on the application's port, broadcast enabled.
    // False when it cannot be opened or is already open.
    virtual bool discoveryOpen() = 0;
    // One datagram to the device's dotted IP, or to 255.255.255.255 when `ip`
    // is empty and the request is a broadcast by design (search, IP change,
    // stop registration). False when the send fails; a request for one device
    // without a usable address fails without sending.
    virtual bool discoverySend(std::span<const std::uint8_t> datagram, const std::string& ip) = 0;

    // The periodic timer. start: false (and nothing changes) when one runs.
    // stop: true when one was running.
    virtual bool startTimer(int milliseconds) = 0;
    virtual bool stopTimer() = 0;

    // A result or progress block for the active view; dropped when no view
    // is active.
    virtual void post(MessageBlockPtr block) = 0;
};

} // namespace skyvane
