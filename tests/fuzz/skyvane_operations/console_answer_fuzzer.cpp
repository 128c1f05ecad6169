// Any console text from a device, in any pieces, with timer ticks, a cancel
// and the close mixed in, through the encryption-type operation: nothing may
// crash, at most one result is posted, and nothing is sent after it.

#include "skyvane/operations/encryption_type_operation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace {

using namespace skyvane;

struct CountingPort : OperationPort {
    int results = 0;
    bool sentAfterResult = false;
    bool consoleConnect(const std::string&) override { return true; }
    std::size_t consoleSend(std::string_view bytes) override {
        sentAfterResult = sentAfterResult || results > 0;
        return bytes.size();
    }
    void consoleClose() override {}
    bool discoveryOpen() override { return true; }
    bool discoverySend(std::span<const std::uint8_t>, const std::string&) override { return true; }
    bool startTimer(int) override { return true; }
    bool stopTimer() override { return true; }
    void post(MessageBlockPtr block) override { results += block->code != code::kProgress; }
};

} // namespace

// The input is split at 0x01 bytes into chunks; a chunk of one byte 0x02 is a
// timer tick, 0x03 a cancel, 0x04 the device closing the connection.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CountingPort port;
    auto operation = std::make_unique<EncryptionTypeOperation>(port);
    MessageBlock start;
    start.code = code::kStartEncryption;
    ConsoleRequest request{8, "10.77.0.11", "admin", "pw", "", 1};
    request.commands = {"config wlan 0", "set wep enable", "set passphrase new-phrase"};
    start.request = request;
    Step step = operation->onCommand(start);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    while (step == Step::Running && at <= input.size()) {
        const std::size_t end = std::min(input.find('\x01', at), input.size());
        const std::string_view chunk = input.substr(at, end - at);
        at = end + 1;
        if (chunk == "\x02")
            step = operation->onCommand(*MessageBlock::make(code::kTimerTick));
        else if (chunk == "\x03")
            step = operation->onCommand(*MessageBlock::make(code::kCancel));
        else if (chunk == "\x04")
            step = operation->onConsoleClosed(1);
        else
            step = operation->onConsoleText(chunk);
    }
    operation.reset();
    if (port.results > 1 || port.sentAfterResult)
        __builtin_trap();
    return 0;
}
