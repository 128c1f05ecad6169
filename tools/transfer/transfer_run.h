#pragma once

// Runs one ZMODEM session over an open serial port until it ends: received
// bytes go in, the session's bytes go out a small piece at a time (so a
// request to go back is read soon), and its timeouts come due on time.
// The session is abandoned, and the far side cancelled, when the program is
// asked to stop (see common/platform/stop_request.h), when the line goes
// away, or when `limit` has passed.

#include "common/serial/serial_port.h"
#include "cordivo/zmodem/session.h"

#include <chrono>

namespace kit::transfer {

// Ends before Cordivo's own limit on a transfer program (about three
// minutes), so the program always reports and tidies up itself.
inline constexpr std::chrono::seconds kProgramLimit{170};

// The program's exit codes.
inline constexpr int kSuccess = 1;
inline constexpr int kBadCall = 2; // arguments, port or file
inline constexpr int kFailed = 3;  // the transfer itself

// The session's status at its end; its last bytes have been written.
zmodem::Status RunSession(SerialPort& port, zmodem::Session& session,
                          std::chrono::milliseconds limit = kProgramLimit);

// Milliseconds on the clock RunSession() hands the session.
zmodem::Millis SessionClock();

} // namespace kit::transfer
