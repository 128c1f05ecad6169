#pragma once

// The serial link's side of the link engine: the COM port of the shared
// settings at 115200 8N1, the text frames, the receiver and the transfer
// programs. It lives on the link thread. Reading is event-driven: the port
// announces new bytes, which feed the frame assembler byte by byte exactly as
// a polling reader would, and each complete frame is queued to the link
// thread as a handset message.

#include "common/serial/serial_port.h"
#include "cordivo/link/link_port.h"
#include "cordivo/link/serial_frame.h"
#include "cordivo/transport/transfer_program.h"

#include <QObject>
#include <filesystem>
#include <functional>
#include <string>

namespace kit {

struct SerialLinkConfig {
    int comPort = 0;                        // 1..9 names COM1..COM9; anything else cannot be opened
    std::filesystem::path programDirectory; // where COMn is looked up and the transfer programs lie
    TransferProgramLimits programLimits;
};

class SerialPortLink : public QObject, public LinkPort {
public:
    using MessageHandler = std::function<void(const HandsetMessage&)>;

    // `deliver` receives each handset message as it is read; the link thread
    // queues it, so messages are handled in arrival order between requests
    // and timer expiries.
    SerialPortLink(SerialLinkConfig config, MessageHandler deliver);

    bool OpenLink() override;
    void CloseLink() override;
    bool SendCommand(const LinkCommand& command) override;
    bool RunTransferProgram(BodyDirection direction, const std::filesystem::path& path) override;
    void ResetReceiver() override { assembler_.Reset(); }

    // "COM3" for comPort 3; empty when the number is not 1..9.
    std::string PortName() const;

private:
    void ReadAvailable();
    void OnLineFailed();
    void Deliver(const HandsetMessage& message);

    SerialLinkConfig config_;
    MessageHandler deliver_;
    SerialPort port_;
    FrameAssembler assembler_;
    bool lineLostReported_ = false;
};

} // namespace kit
