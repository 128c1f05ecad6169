/*
 * Wraps a QTcpSocket for a device console. connectTo accepts IPv4 text only. send writes and
 * flushes one byte at a time, then sleeps for the line pause. Incoming data and disconnects are
 * passed to the handlers.
 */
#include "skyvane/worker/console_socket.h"

#include <QHostAddress>
#include <QThread>

namespace skyvane {

ConsoleSocket::ConsoleSocket(Handlers handlers, quint16 port, int linePauseMs)
    : handlers_(std::move(handlers)), port_(port), linePauseMs_(linePauseMs) {
    connect(&socket_, &QTcpSocket::readyRead, this, &ConsoleSocket::readChunks);
    connect(&socket_, &QTcpSocket::disconnected, this, [this] { handlers_.closed(); });
}

bool ConsoleSocket::connectTo(const std::string& ip) {
    QHostAddress address;
    if (!address.setAddress(QString::fromLatin1(ip.data(), static_cast<qsizetype>(ip.size()))) ||
        address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    socket_.connectToHost(address, port_);
    // Connecting is asynchronous: true means an attempt is underway, not that the connection is
    // up.
    return socket_.state() != QAbstractSocket::UnconnectedState;
}

std::size_t ConsoleSocket::send(std::string_view bytes) {
    std::size_t sent = 0;
    for (const char byte : bytes) {
        // Stops at the first byte the socket refuses, or once it is no longer connected, and
        // returns the count sent so far.
        if (socket_.state() != QAbstractSocket::ConnectedState || socket_.write(&byte, 1) != 1)
            break;
        socket_.flush();
        ++sent;
    }
    if (sent == bytes.size() && linePauseMs_ > 0)
        QThread::msleep(static_cast<unsigned long>(linePauseMs_));
    return sent;
}

void ConsoleSocket::close() {
    // abort drops the connection at once, discarding any unsent data.
    socket_.abort();
}

void ConsoleSocket::readChunks() {
    while (socket_.bytesAvailable() > 0) {
        const QByteArray chunk = socket_.read(kConsoleChunkBytes);
        if (chunk.isEmpty())
            return;
        handlers_.text(chunk.toStdString());
    }
}

} // namespace skyvane
