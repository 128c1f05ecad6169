// Any datagram from the LAN through the reply check and conversion, then
// through every operation that reads replies: nothing may crash or read past
// what arrived.

#include "skyvane/operations/firmware_update_operation.h"
#include "skyvane/operations/ip_change_operation.h"
#include "skyvane/operations/search_operation.h"
#include "skyvane/protocol/device_record.h"
#include "skyvane/protocol/discovery_codec.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace skyvane;

// A port that accepts everything and keeps nothing.
struct NullPort : OperationPort {
    bool consoleConnect(const std::string&) override { return true; }
    std::size_t consoleSend(std::string_view bytes) override { return bytes.size(); }
    void consoleClose() override {}
    bool discoveryOpen() override { return true; }
    bool discoverySend(std::span<const std::uint8_t>, const std::string&) override { return true; }
    bool startTimer(int) override { return true; }
    bool stopTimer() override { return true; }
    void post(MessageBlockPtr) override {}
};

template <typename Operation> void Feed(const DiscoveryReply& reply, MessageBlock start) {
    NullPort port;
    Operation operation(port);
    operation.onCommand(start);
    operation.onDatagram(reply);
}

// Half of the inputs are taken as they are; the other half get a valid header
// with one of the protocol's commands, so that the payload conversions see
// inputs of every length.
Bytes Datagram(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || (data[0] & 1) == 0)
        return Bytes(data, data + size);
    static constexpr std::uint16_t kCommands[] = {0x0202, 0x0204, 0x020F, 0x0206, 0x0208,
                                                  0x0209, 0x020B, 0x0201, 0x0777};
    const std::uint16_t command = kCommands[data[1] % std::size(kCommands)];
    Bytes out{'W',
              'L',
              'A',
              'N',
              0,
              4,
              1,
              0,
              0,
              0,
              0,
              0,
              static_cast<std::uint8_t>(command >> 8),
              static_cast<std::uint8_t>(command),
              0,
              0};
    out.insert(out.end(), data + 2, data + size);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes datagram = Datagram(data, size);
    const auto reply = ConvertReply(datagram, size > 0 ? data[0] : 0);
    if (!reply)
        return 0;
    if (reply->Is(Command::SearchReply))
        (void)ToDeviceRecord(*reply);
    if (reply->Is(Command::StationListReply)) {
        // The converted count never exceeds the entries present.
        const std::size_t count = reply->payload[6] | (reply->payload[7] << 8);
        if (8 + 16 * count > reply->payload.size())
            __builtin_trap();
        (void)ReadStationList(*reply);
    }
    if (reply->Is(Command::RegistrationReport))
        (void)ReadRegistrationReport(*reply);
    Feed<SearchOperation>(*reply, *MessageBlock::make(code::kStartSearch));
    MessageBlock ip;
    ip.code = code::kStartIpChange;
    ip.request = IpChangeRequest{"00804512ab07", "1", "", "", ""};
    Feed<IpChangeOperation>(*reply, ip);
    MessageBlock fw;
    fw.code = code::kStartFirmware;
    fw.request = FirmwareRequest{"00804512ab07", "0.0.0.0", "", "", "", "", "", 1};
    Feed<FirmwareUpdateOperation>(*reply, fw);
    return 0;
}
