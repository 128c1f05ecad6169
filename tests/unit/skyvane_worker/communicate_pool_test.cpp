// The pool of workers of a parallel batch, over loopback only: one worker
// per running block, a start beyond the width answered at once, one cancel
// for all, and searches of several workers sharing the discovery port
// without losing a reply.

#include "event_loop_wait.h"
#include "reply_builder.h"
#include "skyvane/worker/communicate_pool.h"
#include "skyvane/worker/queued_result_sink.h"

#include <QUdpSocket>
#include <algorithm>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

using testing::WaitFor;

// Opens the discovery socket, tells the page so with a progress block, and
// ends with the first search reply it receives (the block's IP as the text),
// or with 118 on a cancel.
class ListensUntilReply : public DeviceOperation {
public:
    explicit ListensUntilReply(OperationPort& port)
        : DeviceOperation(port, code::kStartSaveSettings) {}
    Step onCommand(const MessageBlock& block) override {
        if (block.code == code::kCancel)
            return fail(118);
        if (block.code != code::kStartSaveSettings)
            return Step::Running;
        ip_ = std::get<ConsoleRequest>(block.request).ip;
        setFailureText(ip_);
        if (!port().discoveryOpen())
            return fail(105);
        progress(136);
        return Step::Running;
    }
    Step onDatagram(const DiscoveryReply& reply) override {
        return reply.Is(Command::SearchReply) ? succeed(ip_) : Step::Running;
    }

private:
    std::string ip_;
};

quint16 FreeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

MessageBlockPtr Start(const std::string& ip) {
    auto block = MessageBlock::make(code::kStartSaveSettings);
    block->request = ConsoleRequest{1, ip, "admin", "pw", "", 0};
    return block;
}

struct PoolFixture {
    explicit PoolFixture(std::size_t width) : pool(Config(), width) {
        pool.registerOperation(code::kStartSaveSettings, [](OperationPort& operationPort) {
            return std::make_unique<ListensUntilReply>(operationPort);
        });
        pool.setActiveView(&view);
    }
    WorkerConfig Config() {
        WorkerConfig config;
        config.discoveryPort = port;
        return config;
    }
    std::size_t Count(bool progressBlocks) const {
        return static_cast<std::size_t>(std::count_if(blocks.begin(), blocks.end(), [&](auto& b) {
            return (b->code == code::kProgress) == progressBlocks;
        }));
    }
    std::vector<std::string> Results() const {
        std::vector<std::string> out;
        for (const auto& b : blocks)
            if (b->code != code::kProgress)
                out.push_back(b->text + " " + std::to_string(b->messageId));
        std::sort(out.begin(), out.end());
        return out;
    }

    quint16 port = FreeUdpPort();
    std::vector<MessageBlockPtr> blocks;
    QueuedResultSink view{[this](MessageBlockPtr b) { blocks.push_back(std::move(b)); }};
    CCommunicatePool pool;
};

// Three listen at once on the one port; a single reply reaches each of them;
// afterwards the port is free for anyone else.
TEST(CommunicatePool, SearchesShareTheDiscoveryPortAndEachGetsEveryReply) {
    PoolFixture f(3);
    ASSERT_TRUE(f.pool.start());
    for (const char* ip : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
        f.pool.post(Start(ip));
    ASSERT_TRUE(WaitFor([&] { return f.Count(true) == 3; })); // all three listen
    QUdpSocket device;
    const Bytes reply = testing::RawSearchReply({});
    device.writeDatagram(reinterpret_cast<const char*>(reply.data()),
                         static_cast<qint64>(reply.size()), QHostAddress::LocalHost, f.port);
    ASSERT_TRUE(WaitFor([&] { return f.Count(false) == 3; }));
    EXPECT_EQ(f.Results(), (std::vector<std::string>{"10.0.0.1 0", "10.0.0.2 0", "10.0.0.3 0"}));
    ASSERT_TRUE(WaitFor([&] {
        QUdpSocket other;
        return other.bind(QHostAddress::AnyIPv4, f.port);
    }));
    f.pool.stop();
}

// A start beyond the width is answered at once with 113 and the running ones
// go on; one cancel ends every running block; a freed worker takes the next.
TEST(CommunicatePool, RefusesBeyondTheWidthAndCancelsAll) {
    PoolFixture f(2);
    ASSERT_TRUE(f.pool.start());
    f.pool.post(Start("10.0.0.1"));
    f.pool.post(Start("10.0.0.2"));
    ASSERT_TRUE(WaitFor([&] { return f.Count(true) == 2; }));
    f.pool.post(Start("10.0.0.3"));
    ASSERT_TRUE(WaitFor([&] { return f.Count(false) == 1; }));
    f.pool.post(MessageBlock::make(code::kCancel));
    ASSERT_TRUE(WaitFor([&] { return f.Count(false) == 3; }));
    EXPECT_EQ(f.Results(),
              (std::vector<std::string>{"10.0.0.1 118", "10.0.0.2 118", "10.0.0.3 113"}));
    f.pool.post(Start("10.0.0.4"));
    ASSERT_TRUE(WaitFor([&] { return f.Count(true) == 3; }));
    f.pool.stop();
}

} // namespace
} // namespace skyvane
