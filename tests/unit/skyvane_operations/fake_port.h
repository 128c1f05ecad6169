#pragma once

// A fake operation port with virtual time: records what an operation sends,
// fires its periodic timer when the test lets time pass, and drives the
// operation until it answers Finished.

#include "skyvane/operations/device_operation.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace skyvane::testing {

struct FakePort : OperationPort {
    // Console.
    bool connectOk = true;
    std::string connectedIp;
    std::string wire;
    std::size_t sendBudget = std::numeric_limits<std::size_t>::max();
    int consoleCloses = 0;
    // Discovery socket.
    bool openOk = true;
    bool sendOk = true;
    bool open = false;
    std::vector<std::pair<Bytes, std::string>> datagrams; // bytes, destination
    // Timer: period in ms, 0 when stopped; `due` in virtual ms.
    int period = 0;
    long long due = 0;
    long long now = 0;
    std::vector<MessageBlockPtr> posted;

    bool consoleConnect(const std::string& ip) override {
        connectedIp = ip;
        return connectOk;
    }
    std::size_t consoleSend(std::string_view bytes) override {
        const auto n = std::min(bytes.size(), sendBudget);
        sendBudget -= n;
        wire.append(bytes.substr(0, n));
        return n;
    }
    void consoleClose() override { ++consoleCloses; }
    bool discoveryOpen() override {
        if (open || !openOk)
            return false;
        return open = true;
    }
    bool discoverySend(std::span<const std::uint8_t> datagram, const std::string& ip) override {
        if (!open || !sendOk)
            return false;
        datagrams.emplace_back(Bytes(datagram.begin(), datagram.end()), ip);
        return true;
    }
    bool startTimer(int milliseconds) override {
        if (period != 0)
            return false;
        period = milliseconds;
        due = now + milliseconds;
        return true;
    }
    bool stopTimer() override { return std::exchange(period, 0) != 0; }
    void post(MessageBlockPtr block) override { posted.push_back(std::move(block)); }

    // Blocks posted with a result code (not progress).
    std::vector<const MessageBlock*> results() const {
        std::vector<const MessageBlock*> out;
        for (const auto& b : posted)
            if (b->code != code::kProgress)
                out.push_back(b.get());
        return out;
    }
    std::vector<std::string> progressTexts() const {
        std::vector<std::string> out;
        for (const auto& b : posted)
            if (b->code == code::kProgress)
                out.push_back(b->text);
        return out;
    }
};

// Runs one operation the way the worker thread does.
template <typename Operation> struct Driver {
    FakePort port;
    std::unique_ptr<DeviceOperation> operation = std::make_unique<Operation>(port);

    bool finished() const { return operation == nullptr; }
    void handle(Step step) {
        if (step == Step::Finished)
            operation.reset();
    }
    void command(std::uint32_t c) {
        if (operation)
            handle(operation->onCommand(*MessageBlock::make(c)));
    }
    void start(const MessageBlock& block) { handle(operation->onCommand(block)); }
    void cancel() { command(code::kCancel); }
    void datagram(const DiscoveryReply& reply) {
        if (operation)
            handle(operation->onDatagram(reply));
    }
    void text(std::string_view chunk) {
        if (operation)
            handle(operation->onConsoleText(chunk));
    }
    void closed() {
        if (operation)
            handle(operation->onConsoleClosed(1));
    }
    // Lets `ms` of virtual time pass, firing the periodic timer on the way.
    void elapse(long long ms) {
        const long long end = port.now + ms;
        while (operation && port.period != 0 && port.due <= end) {
            port.now = port.due;
            port.due += port.period;
            command(code::kTimerTick);
        }
        port.now = end;
    }
    // Plays console chunks at their virtual ms from now, one ms at a time, up
    // to `untilMs`; answers the ms at which the operation finished, or -1.
    long long play(const std::vector<std::pair<long long, std::string>>& chunks,
                   long long untilMs) {
        for (long long t = 0; t <= untilMs; ++t) {
            if (t > 0)
                elapse(1);
            for (const auto& [at, chunk] : chunks) {
                if (at == t)
                    text(chunk);
            }
            if (finished())
                return t;
        }
        return -1;
    }
    int state() const { return operation ? operation->state() : -1; }
    // The one result; fails the test when there is not exactly one.
    const MessageBlock& result() const {
        const auto results = port.results();
        if (results.size() != 1)
            throw std::runtime_error("expected exactly one result");
        return *results.front();
    }
};

} // namespace skyvane::testing
