#pragma once

// A console operation that only logs in and says "quit": the smallest
// operation on top of the login exchange, for the tests of that exchange.
// It runs under the save-settings start code.

#include "skyvane/operations/console_operation.h"

namespace skyvane::testing {

class LoginProbeOperation : public ConsoleOperation {
public:
    static constexpr int kClosing = 6;
    explicit LoginProbeOperation(OperationPort& port)
        : ConsoleOperation(port, code::kStartSaveSettings) {}

protected:
    Step onLoggedIn(std::string_view) override {
        if (!sendLine("quit"))
            return fail(105);
        restartTimer(kAnswerMs);
        setState(kClosing);
        return Step::Running;
    }
    Step onSessionTimer() override { return succeed(request().ip); }
    Step onSessionClosed(int) override { return succeed(request().ip); }
};

} // namespace skyvane::testing
