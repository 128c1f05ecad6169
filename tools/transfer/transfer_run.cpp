#include "tools/transfer/transfer_run.h"

#include "common/platform/stop_request.h"

#include <QElapsedTimer>
#include <algorithm>
#include <string>

namespace kit::transfer {
namespace {

// Bytes kept queued for the line, and the most taken from the session at once.
constexpr qint64 kQueued = 4096;
constexpr std::size_t kPiece = 4096;
// The longest wait between looks at a stop request.
constexpr zmodem::Millis kSlice{100};
constexpr int kFlushMs = 5000;

void Write(QSerialPort& port, const std::string& bytes) {
    port.write(bytes.data(), static_cast<qint64>(bytes.size()));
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

zmodem::Status RunSession(QSerialPort& port, zmodem::Session& session,
                          std::chrono::milliseconds limit) {
    const zmodem::Millis end = SessionClock() + limit;
    while (session.status() == zmodem::Status::Running) {
        if (StopRequested()) {
            session.Abandon("stopped");
            break;
        }
        if (port.error() == QSerialPort::ResourceError) {
            session.Abandon("the line went away");
            break;
        }
        if (SessionClock() >= end) {
            session.Abandon("took longer than the time limit");
            break;
        }
        while (port.bytesToWrite() < kQueued) {
            const std::string out = session.TakeOutput(kPiece, SessionClock());
            if (out.empty()) {
                break;
            }
            Write(port, out);
        }
        const auto wait =
            std::clamp(session.Deadline() - SessionClock(), zmodem::Millis(0), kSlice);
        const int waitMs = static_cast<int>(wait.count());
        if (port.bytesToWrite() > 0) {
            port.waitForBytesWritten(waitMs);
        } else {
            port.waitForReadyRead(waitMs);
        }
        const QByteArray received = port.readAll();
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
    QElapsedTimer flushing;
    flushing.start();
    while (port.bytesToWrite() > 0 && flushing.elapsed() < kFlushMs &&
           port.waitForBytesWritten(kFlushMs)) {
    }
    return session.status();
}

} // namespace kit::transfer
