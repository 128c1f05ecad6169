#pragma once

// Waiting in a test for what a thread or the event loop brings about.

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace kit::test {

// Lets the event loop run until `done` or `ms` pass; whether `done` holds.
template <typename Done> bool WaitUntil(Done done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

} // namespace kit::test
