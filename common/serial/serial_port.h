#pragma once

// A serial port at the handset line's settings: 115200 baud, 8 data bits, no
// parity, one stop bit, no flow control. Reading is event-driven: ReadyRead
// announces new bytes on the thread that owns the port. On Windows it is the
// system's communications API with overlapped I/O (serial_port_windows.cpp;
// there is no Qt SerialPort for the Windows build); elsewhere Qt SerialPort
// (serial_port_qt.cpp).

#include <QByteArray>
#include <QObject>
#include <filesystem>
#include <memory>

namespace kit {

class SerialPort : public QObject {
    Q_OBJECT

public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    // Opens `device` ("COM3" on Windows, a device path elsewhere) for reading
    // and writing and sets the line. False, with the port closed, when either
    // fails. An open port is closed first.
    bool Open(const std::filesystem::path& device);
    void Close();
    bool IsOpen() const;

    // Sends `bytes`, waiting up to `timeoutMs` until the line took them all.
    bool Write(const QByteArray& bytes, int timeoutMs);
    // Every byte received since the last call.
    QByteArray ReadAll();
    // For a program without an event loop: waits up to `timeoutMs` for bytes
    // to arrive (announced by ReadyRead, or LineFailed, as they happen); true
    // when there are bytes to read.
    bool WaitForBytes(int timeoutMs);

    class Backend;

Q_SIGNALS:
    void ReadyRead();
    // The open port failed under the reader: the device went away (a USB
    // handset unplugged) or reading from it failed.
    void LineFailed();

private:
    std::unique_ptr<Backend> backend_;
};

} // namespace kit
