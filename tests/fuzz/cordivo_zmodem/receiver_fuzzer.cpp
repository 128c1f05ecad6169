// The serial line is outside input: whatever arrives, the receiver's header
// and subpacket readers stay within the bytes they were given and their caps,
// and a receiver fed the same bytes in pieces, with time passing between them,
// never holds more than it was allowed to take.

#include "cordivo/zmodem/receiver.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace kit::zmodem;

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const HeaderRead header = ReadHeader(input);
    Check(header.status != ReadStatus::Ok || (header.consumed > 0 && header.consumed <= size));
    for (const bool crc32 : {false, true}) {
        const SubpacketRead read = ReadSubpacket(input, crc32, 64);
        Check(read.data.size() <= 64);
        Check(read.status != ReadStatus::Ok || read.consumed <= size);
    }

    // The first byte sets the piece length; a piece starting with 0xFF lets
    // a timeout pass instead.
    ReceiverOptions options;
    options.maxFileSize = 4096;
    Millis now{0};
    Receiver receiver(options, now);
    const std::size_t piece = size == 0 ? 1 : data[0] % 32 + 1;
    for (std::size_t at = 0; at < size && receiver.status() == Status::Running; at += piece) {
        const std::string_view bytes = input.substr(at, piece);
        if (static_cast<std::uint8_t>(bytes[0]) == 0xFF) {
            now = std::max(now, receiver.Deadline());
            receiver.Tick(now);
        } else {
            receiver.Receive(bytes, now);
        }
        Check(receiver.body().size() <= options.maxFileSize);
        Check(receiver.TakeOutput(1 << 16, now).size() < (1 << 16));
        now += Millis(1);
    }
    return 0;
}
