#pragma once

// Triggers a device's firmware download from the FTP server and follows its
// status replies: accepted (then up to 3 minutes for the download), finished,
// and, when asked to, a 25 s restart confirmed by search.

#include "skyvane/operations/device_operation.h"

namespace skyvane {

class FirmwareUpdateOperation : public DeviceOperation {
public:
    enum State : int {
        kIdle = 0,
        kAwaitAccept = 1,
        kDownloading = 2,
        kRestarting = 4,
        kConfirming = 5,
    };
    static constexpr int kAnswerMs = 2000;
    static constexpr int kDownloadMs = 180000;
    static constexpr RestartStates kRestartStates{kRestarting, kConfirming};
    static constexpr std::uint16_t kDetailAlreadyRunning = 0x0102;
    static constexpr std::uint16_t kDetailFtpUnreachable = 0x0201;

    explicit FirmwareUpdateOperation(OperationPort& port)
        : DeviceOperation(port, code::kStartFirmware) {}

    Step onCommand(const MessageBlock& block) override;
    Step onDatagram(const DiscoveryReply& reply) override;

private:
    Step start(const MessageBlock& block);
    Step onStatus(const FirmwareStatus& status);

    FirmwareRequest request_;
};

} // namespace skyvane
