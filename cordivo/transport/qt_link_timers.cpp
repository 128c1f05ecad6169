/*
 * Keeps one single-shot precise QTimer per LinkTimer value, indexed by the enum's number. Each
 * expiry is reported through the callback with that value.
 */
#include "cordivo/transport/qt_link_timers.h"

namespace kit {

QtLinkTimers::QtLinkTimers(std::function<void(LinkTimer)> expired) {
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        timers_[i].setSingleShot(true);
        timers_[i].setTimerType(Qt::PreciseTimer);
        QObject::connect(&timers_[i], &QTimer::timeout, &timers_[i],
                         [expired, i] { expired(static_cast<LinkTimer>(i)); });
    }
}

void QtLinkTimers::Start(LinkTimer timer, std::chrono::milliseconds period) {
    QTimer& t = timers_[static_cast<std::size_t>(timer)];
    // Starting a timer that is already running keeps its first deadline; only Stop followed by
    // Start restarts it.
    if (!t.isActive()) {
        t.start(period);
    }
}

void QtLinkTimers::Stop(LinkTimer timer) {
    timers_[static_cast<std::size_t>(timer)].stop();
}

} // namespace kit
