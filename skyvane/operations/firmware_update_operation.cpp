/*
 * Runs a firmware update for one device over the discovery socket rather than the console. start
 * sends a trigger datagram with the FTP values to the device's IP. onDatagram hands that device's
 * status replies to onStatus, which moves from awaiting acceptance to downloading and then
 * succeeds or, with the wait flag, starts the restart wait. onCommand handles start, cancel and
 * timer ticks; a tick in a waiting state means that state's deadline ran out. Results carry the
 * device IP, whether they succeed or fail.
 */
#include "skyvane/operations/firmware_update_operation.h"

#include "common/text/cp932.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane {

Step FirmwareUpdateOperation::start(const MessageBlock& block) {
    if (const auto* request = std::get_if<FirmwareRequest>(&block.request))
        request_ = *request;
    // Lowered before onDatagram compares it with the MacText of a search reply's MAC.
    request_.mac = kit::AsciiLower(request_.mac);
    // A failure carries the device IP too: a firmware batch marks that row "NG".
    setFailureText(request_.ip);
    const FirmwareTexts texts{request_.server, request_.user, request_.password, request_.imagePath,
                              request_.fileName};
    if (!port().discoveryOpen() || !port().discoverySend(BuildFirmwareTrigger(texts), request_.ip))
        return fail(msg::kNetworkFailed);
    progress(msg::kUpdatingFirmware);
    // The device gets one 2-second window (kAnswerMs) to accept; a tick still in kAwaitAccept
    // fails with kNetworkFailed.
    restartTimer(kAnswerMs);
    setState(kAwaitAccept);
    return Step::Running;
}

Step FirmwareUpdateOperation::onCommand(const MessageBlock& block) {
    // Before start, only a start block does anything; a tick or cancel that comes this early is
    // ignored.
    if (state() == kIdle)
        return block.code == code::kStartFirmware ? start(block) : Step::Running;
    if (block.code == code::kCancel)
        return fail(msg::kCancelled);
    // Once running, codes other than cancel and tick are ignored.
    if (block.code != code::kTimerTick)
        return Step::Running;
    // A tick means the state's timer ran out: 2 s with no acceptance, 180 s (kDownloadMs) with no
    // finish report, or one window of the restart confirmation.
    switch (state()) {
    case kAwaitAccept:
        return fail(msg::kNetworkFailed);
    case kDownloading:
        return fail(msg::kFirmwareFailed);
    case kRestarting:
    case kConfirming:
        return confirmRestartTick(kRestartStates, msg::kCheckConnection);
    default:
        return Step::Running;
    }
}

Step FirmwareUpdateOperation::onStatus(const FirmwareStatus& status) {
    // A phase-2 report is also taken in kAwaitAccept, so a finish report that arrives without an
    // acceptance first still ends the operation.
    const bool waiting = state() == kAwaitAccept || state() == kDownloading;
    if (status.phase == 1 && state() == kAwaitAccept) {
        if (status.status != 1) {
            return fail(status.detail == kDetailAlreadyRunning ? msg::kFirmwareBusy
                                                               : msg::kFirmwareFailed);
        }
        // Acceptance swaps the 2 s window for the 180 s download deadline.
        restartTimer(kDownloadMs);
        setState(kDownloading);
    } else if (status.phase == 2 && waiting) {
        if (status.status != 1) {
            return fail(status.detail == kDetailFtpUnreachable ? msg::kFtpUnreachable
                                                               : msg::kFirmwareFileInvalid);
        }
        // Without wait flag 1, the operation succeeds as soon as the download is reported
        // finished.
        if (request_.waitForRestart != 1)
            return succeed(request_.ip);
        beginRestartWait(kRestartStates);
    }
    return Step::Running;
}

Step FirmwareUpdateOperation::onDatagram(const DiscoveryReply& reply) {
    if (reply.Is(Command::FirmwareStatus)) {
        // Only the device that was asked may report on its download.
        if (reply.senderIp != 0 && reply.senderIp != ParseIpv4Loose(request_.ip))
            return Step::Running;
        return onStatus(ReadFirmwareStatus(reply));
    }
    // Only the confirming state takes a search reply, and only one from the same MAC.
    if (state() == kConfirming && reply.Is(Command::SearchReply) &&
        MacText(SearchReplyMac(reply)) == request_.mac) {
        return succeed(request_.ip);
    }
    return Step::Running;
}

} // namespace skyvane
