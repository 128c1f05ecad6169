#pragma once

// The one periodic timer of an operation. Each expiry calls the handler (the
// worker turns it into a timer-tick block) until the timer is stopped.

#include <QTimer>
#include <functional>

namespace skyvane {

class OperationTimer : public QObject {
public:
    // `timeScale` shortens every period in tests against simulators (1 in
    // the product).
    OperationTimer(std::function<void()> onTick, double timeScale = 1.0);

    bool start(int milliseconds); // false, with no change, when one runs
    bool stop();                  // true when one was running

private:
    QTimer timer_;
    double timeScale_;
};

} // namespace skyvane
