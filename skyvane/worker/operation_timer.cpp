/*
 * Wraps a precise, repeating QTimer that calls the tick callback on every expiry until stopped,
 * with each requested period scaled by timeScale_.
 */
#include "skyvane/worker/operation_timer.h"

#include <cmath>

namespace skyvane {

OperationTimer::OperationTimer(std::function<void()> onTick, double timeScale)
    : timeScale_(timeScale) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [tick = std::move(onTick)] { tick(); });
}

bool OperationTimer::start(int milliseconds) {
    if (timer_.isActive())
        return false;
    // Example: 1000 ms at scale 0.1 gives lround(100.0), which is 100 ms.
    timer_.start(static_cast<int>(std::lround(milliseconds * timeScale_)));
    return true;
}

bool OperationTimer::stop() {
    const bool wasActive = timer_.isActive();
    timer_.stop();
    return wasActive;
}

} // namespace skyvane
