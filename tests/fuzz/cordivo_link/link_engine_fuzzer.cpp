// The link engine driven by a stream of requests, timer expiries and handset
// messages cut from fuzz input. Whatever the handset sends, every path the
// link puts into the transfer list stays inside the work folders, and the
// list never overflows.

#include "cordivo/link/link_engine.h"
#include "cordivo/link/serial_frame.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace kit;

class NullLink : public LinkPort, public LinkTimers, public LinkResultSink {
public:
    bool OpenLink() override { return true; }
    void CloseLink() override {}
    bool SendCommand(const LinkCommand&) override { return true; }
    bool RunTransferProgram(BodyDirection, const std::filesystem::path&) override { return true; }
    bool FtpTransfer(FtpDirection, const std::string&, const std::filesystem::path&) override {
        return true;
    }
    void Start(LinkTimer, std::chrono::milliseconds) override {}
    void Stop(LinkTimer) override {}
    void Post(const LinkResult&) override {}
};

void CheckPaths(const LinkSession& session) {
    const TransferList& list = session.transfers;
    if (list.count > kTransferEntries || list.melodyCount > kMelodyEntries) {
        std::abort();
    }
    // A path stays inside when it is a plain name (no "." or "..") directly
    // in its folder.
    const auto directlyIn = [](const std::filesystem::path& path,
                               const std::filesystem::path& folder) {
        const auto name = path.filename();
        return path.parent_path() == folder && !name.empty() && name != "." && name != "..";
    };
    for (std::size_t i = 0; i < list.melodyCount; ++i) {
        const auto& path = list.melodyPaths[i];
        if (!directlyIn(path, session.folders.melodyFolder) &&
            !directlyIn(path, session.folders.handsetFolder)) {
            std::abort();
        }
    }
    if (!session.folders.handsetFolder.empty() &&
        !directlyIn(session.folders.handsetFolder, session.programDirectory)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NullLink link;
    LinkSession session;
    session.programDirectory = "/kit";
    for (const LinkFlavor flavor : {LinkFlavor::Serial, LinkFlavor::Lan}) {
        LinkEngine engine(flavor, link, link, link, session, LinkTimings::For(flavor));
        FrameAssembler assembler;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint8_t byte = data[i];
            // Bytes 0xF0..0xFE are requests and timers; everything else is line traffic.
            if (byte >= 0xF0 && byte <= 0xF4) {
                session.transfers.count = byte & 3;
                engine.OnRequest({0x10000000u + (byte - 0xF0u), byte & 7u, 0});
            } else if (byte >= 0xF5 && byte <= 0xF8) {
                engine.OnTimer(static_cast<LinkTimer>(byte - 0xF5));
            } else if (const auto frame = assembler.Feed(byte)) {
                if (const auto message = ReadSerialMessage(*frame)) {
                    engine.OnMessage(*message);
                }
            }
            CheckPaths(session);
        }
    }
    return 0;
}
