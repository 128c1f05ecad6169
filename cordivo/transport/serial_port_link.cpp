#include "cordivo/transport/serial_port_link.h"

#include "common/platform/program_directory.h"
#include "common/platform/serial_port_name.h"
#include "common/qt/qt_text.h"

namespace kit {
namespace {

constexpr int kWriteTimeoutMs = 20000;

} // namespace

SerialPortLink::SerialPortLink(SerialLinkConfig config, MessageHandler deliver)
    : config_(std::move(config)), deliver_(std::move(deliver)) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialPortLink::ReadAvailable);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialPortLink::OnPortError);
}

std::string SerialPortLink::PortName() const {
    return config_.comPort >= 1 && config_.comPort <= 9 ? ComPortDisplayName(config_.comPort)
                                                        : std::string();
}

bool SerialPortLink::OpenLink() {
    // A port left open by an earlier failure is opened afresh.
    port_.close();
    if (PortName().empty()) {
        return false;
    }
    port_.setPortName(ToQString(ResolveComPort(config_.comPort, config_.programDirectory)));
    port_.setReadBufferSize(0);
    if (!port_.open(QIODevice::ReadWrite)) {
        return false;
    }
    assembler_.Reset();
    lineLostReported_ = false;
    const bool configured =
        port_.setBaudRate(QSerialPort::Baud115200) && port_.setDataBits(QSerialPort::Data8) &&
        port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop);
    if (!configured) {
        port_.close();
    }
    return configured;
}

void SerialPortLink::CloseLink() {
    if (port_.isOpen()) {
        port_.close();
    }
}

bool SerialPortLink::SendCommand(const LinkCommand& command) {
    if (!port_.isOpen()) {
        return false;
    }
    const std::string frame = BuildSerialFrame(command);
    if (port_.write(frame.data(), static_cast<qint64>(frame.size())) < 0) {
        return false;
    }
    return port_.waitForBytesWritten(kWriteTimeoutMs) || port_.bytesToWrite() == 0;
}

bool SerialPortLink::RunTransferProgram(BodyDirection direction,
                                        const std::filesystem::path& path) {
    const char* base = direction == BodyDirection::FromHandset ? "Winlrz" : "Winsz";
    const QString program = ToQString(config_.programDirectory / ProgramFileName(base));
    return kit::RunTransferProgram(program, QString::fromStdString(PortName()), ToQString(path),
                                   config_.programLimits);
}

void SerialPortLink::ReadAvailable() {
    const QByteArray bytes = port_.readAll();
    for (const char byte : bytes) {
        if (const auto frame = assembler_.Feed(static_cast<unsigned char>(byte))) {
            if (const auto message = ReadSerialMessage(*frame)) {
                Deliver(*message);
            }
        }
    }
}

// A port that fails under the reader (a USB handset unplugged, the far end of
// the line gone) is a lost line; it is reported once per opening.
void SerialPortLink::OnPortError(QSerialPort::SerialPortError error) {
    const bool failed = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    if (!failed || !port_.isOpen() || lineLostReported_) {
        return;
    }
    lineLostReported_ = true;
    HandsetMessage lost;
    lost.code = Command::LineLost;
    Deliver(lost);
}

void SerialPortLink::Deliver(const HandsetMessage& message) {
    deliver_(message);
}

} // namespace kit
