#pragma once

// Waiting in the worker tests: the test's own event loop runs (queued results
// arrive, sockets read) until a condition holds or the time is up.

#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace skyvane::testing {

// Runs the event loop until `done` or `limitMs` pass; whether `done` holds.
template <typename Predicate> bool WaitFor(Predicate done, int limitMs = 5000) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

} // namespace skyvane::testing
