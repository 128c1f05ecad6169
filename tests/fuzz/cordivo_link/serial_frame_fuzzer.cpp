// The serial line is outside input: bytes from the handset go through the
// frame assembler and the field readers. Frames that come out must be whole,
// accepted frames, and every name read must fit its field.

#include "cordivo/link/serial_frame.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kit;
    FrameAssembler assembler;
    for (std::size_t i = 0; i < size; ++i) {
        if (const auto frame = assembler.Feed(data[i])) {
            if (frame->size() > kReceivedFrameLimit || frame->front() != '\x02' ||
                !AcceptedSerialCode(*frame)) {
                std::abort();
            }
            const auto message = ReadSerialMessage(*frame);
            if (!message || message->melodyNames.size() > kMelodyEntries ||
                message->identifier.size() > 12) {
                std::abort();
            }
            for (const auto& name : message->melodyNames) {
                if (name.size() > 64) {
                    std::abort();
                }
            }
        }
        if (data[i] == 0xFF) {
            assembler.Reset();
        }
    }
    // The readers also take any text as a frame.
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    if (const auto message = ReadSerialMessage(raw)) {
        if (message->melodyNames.size() > kMelodyEntries) {
            std::abort();
        }
    }
    return 0;
}
