/*
 * Wraps a QSerialPort in SerialPort's Backend. Its readyRead is forwarded as ReadyRead, and
 * resource or read errors on an open port become LineFailed. Every SerialPort method acts on that
 * one port.
 */
#include "common/qt/qt_text.h"
#include "common/serial/serial_port.h"

#include <QSerialPort>

namespace kit {

class SerialPort::Backend {
public:
    explicit Backend(SerialPort& owner) {
        QObject::connect(&port, &QSerialPort::readyRead, &owner, &SerialPort::ReadyRead);
        QObject::connect(&port, &QSerialPort::errorOccurred, &owner,
                         [this, &owner](QSerialPort::SerialPortError error) {
                             const bool lost = error == QSerialPort::ResourceError ||
                                               error == QSerialPort::ReadError;
                             // Errors while the port is closed, such as a failed open, do not
                             // count as a lost line.
                             if (lost && port.isOpen()) {
                                 Q_EMIT owner.LineFailed();
                             }
                         });
    }

    QSerialPort port;
};

SerialPort::SerialPort(QObject* parent)
    : QObject(parent), backend_(std::make_unique<Backend>(*this)) {}

SerialPort::~SerialPort() = default;

bool SerialPort::Open(const std::filesystem::path& device) {
    QSerialPort& port = backend_->port;
    port.close();
    port.setPortName(ToQString(device));
    // A read buffer size of 0 lets Qt keep received bytes without limit, so none are dropped
    // before ReadAll.
    port.setReadBufferSize(0);
    if (!port.open(QIODevice::ReadWrite)) {
        return false;
    }
    const bool configured =
        port.setBaudRate(QSerialPort::Baud115200) && port.setDataBits(QSerialPort::Data8) &&
        port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop) &&
        port.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        port.close();
    }
    return configured;
}

void SerialPort::Close() {
    if (backend_->port.isOpen()) {
        backend_->port.close();
    }
}

bool SerialPort::IsOpen() const {
    return backend_->port.isOpen();
}

bool SerialPort::Write(const QByteArray& bytes, int timeoutMs) {
    QSerialPort& port = backend_->port;
    if (!port.isOpen() || port.write(bytes) < 0) {
        return false;
    }
    // waitForBytesWritten can return false when the bytes already went out, so an empty write
    // queue also counts as sent.
    return port.waitForBytesWritten(timeoutMs) || port.bytesToWrite() == 0;
}

QByteArray SerialPort::ReadAll() {
    return backend_->port.readAll();
}

bool SerialPort::WaitForBytes(int timeoutMs) {
    QSerialPort& port = backend_->port;
    // Bytes already buffered count at once, because waitForReadyRead waits only for new ones.
    return port.isOpen() && (port.bytesAvailable() > 0 || port.waitForReadyRead(timeoutMs));
}

} // namespace kit
