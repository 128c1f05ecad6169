// Datagrams from anyone reach the LAN link's socket. Each fuzz input is a run
// of datagrams (a length byte, then that many bytes); every one is converted
// and, when it reads as a handset reply, fed to a logged-in link engine in
// the middle of a receive. Nothing may crash, and the link must stay whole:
// a known state, a transfer list within its bounds, names that stay inside
// the kit's folders.

#include "common/platform/path_text.h"
#include "cordivo/link/lan_datagram.h"
#include "cordivo/link/link_engine.h"
#include "cordivo/link/work_folders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class QuietLink : public kit::LinkPort, public kit::LinkTimers, public kit::LinkResultSink {
public:
    bool OpenLink() override { return true; }
    void CloseLink() override {}
    bool SendCommand(const kit::LinkCommand& command) override {
        // Only requests Cordivo knows how to send ever reach the wire.
        if (kit::EncodeLanCommand(command, {}).empty()) {
            std::abort();
        }
        return true;
    }
    bool FtpTransfer(kit::FtpDirection, const std::string&, const std::filesystem::path&) override {
        return true;
    }
    void Start(kit::LinkTimer, std::chrono::milliseconds) override {}
    void Stop(kit::LinkTimer) override {}
    void Post(const kit::LinkResult&) override {}
};

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietLink link;
    kit::LinkSession session{"/kit/", {}, {}, {}};
    kit::LinkTimings timings;
    timings.lanPause = std::chrono::milliseconds(0);
    kit::LinkEngine engine(kit::LinkFlavor::Lan, link, link, link, session, timings);
    engine.OnRequest({kit::LINK_CONNECT, 0, 0});
    engine.OnMessage({kit::Command::LoginReply, true, 0, "0123456789AB", {}, 0});
    session.transfers.names[0] = "dat_wireless.ini";
    session.transfers.paths[0] = "/kit/DATA/dat_wireless.ini";
    session.transfers.count = 1;
    engine.OnRequest({kit::LINK_RECEIVE_FILES, kit::kKindHandsetData, 0});

    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const std::size_t length =
            std::min<std::size_t>(static_cast<unsigned char>(input[0]) * 4, input.size() - 1);
        const std::string_view datagram = input.substr(1, length);
        input.remove_prefix(1 + length);
        const auto message = kit::DecodeLanDatagram(datagram);
        if (!message) {
            continue;
        }
        Check(message->melodyNames.size() <= kit::kMelodyEntries);
        Check(message->identifier.size() <= 12);
        engine.OnMessage(*message);
        const int state = static_cast<int>(engine.state());
        Check(state >= 1 && state <= 9);
        Check(session.transfers.count <= kit::kTransferEntries);
        Check(session.transfers.melodyCount <= kit::kMelodyEntries);
        for (std::size_t i = 0; i < session.transfers.melodyCount; ++i) {
            Check(kit::IsSafeFileName(session.transfers.melodyNames[i]));
        }
        Check(kit::IsSafeFileName(session.handsetIdentifier));
    }
    return 0;
}
