/*
 * Drives the COM port for the link engine. Opening resets the frame assembler and the lost-line
 * flag, and commands go out as serial frames with a 20-second write limit. Incoming bytes are fed
 * one at a time to the assembler, and each complete, readable frame becomes a delivered message. A
 * port failure while open becomes a single LineLost message per opening. File bodies move by
 * launching one of two transfer programs on the same port name.
 */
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
    connect(&port_, &SerialPort::ReadyRead, this, &SerialPortLink::ReadAvailable);
    connect(&port_, &SerialPort::LineFailed, this, &SerialPortLink::OnLineFailed);
}

std::string SerialPortLink::PortName() const {
    // Only 1..9 give a name, so a configured 0 or 10 makes OpenLink fail before any open is tried.
    return config_.comPort >= 1 && config_.comPort <= 9 ? ComPortDisplayName(config_.comPort)
                                                        : std::string();
}

bool SerialPortLink::OpenLink() {
    // A port left open by an earlier failure is opened afresh.
    port_.Close();
    if (PortName().empty() ||
        !port_.Open(ResolveComPort(config_.comPort, config_.programDirectory))) {
        return false;
    }
    // Bytes half-assembled during an earlier opening must not join the first frame of this one.
    assembler_.Reset();
    lineLostReported_ = false;
    return true;
}

void SerialPortLink::CloseLink() {
    port_.Close();
}

bool SerialPortLink::SendCommand(const LinkCommand& command) {
    const std::string frame = BuildSerialFrame(command);
    return port_.Write(QByteArray(frame.data(), static_cast<qsizetype>(frame.size())),
                       kWriteTimeoutMs);
}

bool SerialPortLink::RunTransferProgram(BodyDirection direction,
                                        const std::filesystem::path& path) {
    // The program is given PortName, not the path that ResolveComPort produced for OpenLink.
    const char* base = direction == BodyDirection::FromHandset ? "Winlrz" : "Winsz";
    const QString program = ToQString(config_.programDirectory / ProgramFileName(base));
    return kit::RunTransferProgram(program, QString::fromStdString(PortName()), ToQString(path),
                                   config_.programLimits);
}

void SerialPortLink::ReadAvailable() {
    const QByteArray bytes = port_.ReadAll();
    for (const char byte : bytes) {
        // Feed returns a frame only on the byte that completes it; frames that ReadSerialMessage
        // cannot read are dropped without notice.
        if (const auto frame = assembler_.Feed(static_cast<unsigned char>(byte))) {
            if (const auto message = ReadSerialMessage(*frame)) {
                Deliver(*message);
            }
        }
    }
}

// A port that fails under the reader (a USB handset unplugged, the far end of
// the line gone) is a lost line; it is reported once per opening.
void SerialPortLink::OnLineFailed() {
    // A failure reported after CloseLink, or a second one in the same opening, is ignored;
    // OpenLink clears the flag.
    if (!port_.IsOpen() || lineLostReported_) {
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
