#include "tools/transfer/transfer_run.h"

#include "common/platform/stop_request.h"

#include <QElapsedTimer>
#include <algorithm>
#include <string>

namespace kit::transfer {
namespace {

// The most taken from the session at once: about 90 ms of the line at
// 115200 baud, after which what has arrived is read.
constexpr std::size_t kPiece = 1024;
// The longest wait between looks at a stop request.
constexpr zmodem::Millis kSlice{100};
constexpr int kWriteMs = 5000;

void Write(SerialPort& port, const std::string& bytes) {
    port.Write(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), kWriteMs);
}

} // namespace

zmodem::Millis SessionClock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return zmodem::Millis(clock.elapsed());
}

zmodem::Status RunSession(SerialPort& port, zmodem::Session& session,
                          std::chrono::milliseconds limit) {
    bool lineGone = false;
    const QMetaObject::Connection watch =
        QObject::connect(&port, &SerialPort::LineFailed, &port, [&lineGone] { lineGone = true; });
    const zmodem::Millis end = SessionClock() + limit;
    while (session.status() == zmodem::Status::Running) {
        if (StopRequested()) {
            session.Abandon("stopped");
            break;
        }
        if (lineGone) {
            session.Abandon("the line went away");
            break;
        }
        if (SessionClock() >= end) {
            session.Abandon("took longer than the time limit");
            break;
        }
        const std::string out = session.TakeOutput(kPiece, SessionClock());
        if (!out.empty()) {
            Write(port, out);
        } else {
            const auto wait =
                std::clamp(session.Deadline() - SessionClock(), zmodem::Millis(0), kSlice);
            port.WaitForBytes(static_cast<int>(wait.count()));
        }
        const QByteArray received = port.ReadAll();
        if (!received.isEmpty()) {
            session.Receive(std::string_view(received.constData(), received.size()),
                            SessionClock());
        }
        session.Tick(SessionClock());
    }
    // The closing bytes ("OO", ZFIN or the cancel) still go out.
    for (std::string out; !(out = session.TakeOutput(kPiece, SessionClock())).empty();) {
        Write(port, out);
    }
    QObject::disconnect(watch);
    return session.status();
}

} // namespace kit::transfer
