// The worker thread and its Qt adapters over loopback only (127.0.0.1; no
// broadcast): console bytes on the wire, chunking of what the device sends,
// results routed to the view active at the moment of the post.

#include "event_loop_wait.h"
#include "login_probe_operation.h"
#include "skyvane/worker/communicate_thread.h"
#include "skyvane/worker/console_socket.h"
#include "skyvane/worker/operation_timer.h"
#include "skyvane/worker/queued_result_sink.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

using testing::WaitFor;

// A console on loopback that prompts, records every byte and counts the
// reads it took to get them.
struct LoopbackConsole {
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QByteArray received;

    LoopbackConsole() {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this] {
                received += peer->readAll();
                if (received.endsWith("admin\r\n") && !received.contains("pw"))
                    peer->write("Password: ");
                if (received.endsWith("pw\r\n"))
                    peer->write("\r\n-> ");
                if (received.endsWith(QByteArray("quit\r\n\0", 7)))
                    peer->disconnectFromHost();
            });
            peer->write("\r\nlogin: ");
        });
    }
};

TEST(Worker, LogsInOverTheConsoleSocket) {
    LoopbackConsole console;
    WorkerConfig config;
    config.consolePort = console.server.serverPort();
    config.linePauseMs = 50;
    CCommunicateThread worker(config);
    worker.registerOperation(code::kStartSaveSettings, [](OperationPort& port) {
        return std::make_unique<testing::LoginProbeOperation>(port);
    });
    std::vector<MessageBlockPtr> results;
    QueuedResultSink view([&](MessageBlockPtr block) { results.push_back(std::move(block)); });
    worker.setActiveView(&view);
    ASSERT_TRUE(worker.start());
    worker.post(MessageBlock::make(code::kCancel)); // no operation: ignored
    auto start = MessageBlock::make(code::kStartSaveSettings);
    start->request = ConsoleRequest{1, "127.0.0.1", "admin", "pw", "", 0};
    worker.post(std::move(start));
    ASSERT_TRUE(WaitFor([&] { return !results.empty(); }));
    EXPECT_TRUE(results[0]->ok) << results[0]->messageId;
    // n + 2 bytes per line, and "quit" with its NUL: 7.
    EXPECT_EQ(console.received, QByteArray("admin\r\npw\r\nquit\r\n\0", 18));
    worker.stop();
    EXPECT_EQ(results.size(), 1u);
}

TEST(Worker, ResultsGoToTheViewActiveWhenPosted) {
    // A firmware trigger to 127.0.0.1 that nobody answers: a progress text at
    // once, then after the (shortened) 2000 ms limit a failure 105.
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 port = probe.localPort();
    probe.close();
    WorkerConfig config;
    config.discoveryPort = port;
    config.timeScale = 0.25;
    CCommunicateThread worker(config);
    std::vector<MessageBlockPtr> first, second;
    QueuedResultSink viewA([&](MessageBlockPtr b) { first.push_back(std::move(b)); });
    QueuedResultSink viewB([&](MessageBlockPtr b) { second.push_back(std::move(b)); });
    worker.setActiveView(&viewA);
    ASSERT_TRUE(worker.start());
    auto start = MessageBlock::make(code::kStartFirmware);
    start->request = FirmwareRequest{"00804512ab07", "127.0.0.1", "", "", "", "", "ap.bin", 0};
    worker.post(std::move(start));
    ASSERT_TRUE(WaitFor([&] { return !first.empty(); }));
    worker.setActiveView(&viewB);
    ASSERT_TRUE(WaitFor([&] { return !second.empty(); }));
    worker.stop();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->code, code::kProgress);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->code, 0x10000206u);
    EXPECT_EQ(second[0]->messageId, 105);
}

// Holds the worker until it is cancelled; it touches no socket.
class RunsUntilCancelled : public DeviceOperation {
public:
    RunsUntilCancelled(OperationPort& port, std::uint32_t startCode)
        : DeviceOperation(port, startCode) {}
    Step onCommand(const MessageBlock& block) override {
        return block.code == code::kCancel ? fail(118) : Step::Running;
    }
};

// A page waits behind its progress dialog for the result of every start it
// posts. A start that meets a running operation, and one for which no
// operation exists, are answered at once with a failure (113, with the device
// IP a batch finds its row by); the running operation goes on untouched.
TEST(Worker, AStartThatCannotRunIsAnsweredAtOnce) {
    constexpr std::uint32_t kNoSuchOperation = 0x10000009;
    CCommunicateThread worker;
    for (const std::uint32_t startCode : {code::kStartSaveSettings, code::kStartRestoreSettings}) {
        worker.registerOperation(startCode, [startCode](OperationPort& port) {
            return std::make_unique<RunsUntilCancelled>(port, startCode);
        });
    }
    std::vector<MessageBlockPtr> results;
    QueuedResultSink view([&](MessageBlockPtr block) { results.push_back(std::move(block)); });
    worker.setActiveView(&view);
    ASSERT_TRUE(worker.start());
    const auto request = [](std::uint32_t startCode, const char* ip) {
        auto block = MessageBlock::make(startCode);
        block->request = ConsoleRequest{1, ip, "admin", "pw", "", 0};
        return block;
    };
    worker.post(request(code::kStartSaveSettings, "10.0.0.1"));
    worker.post(request(code::kStartRestoreSettings, "10.0.0.2")); // meets the running save
    worker.post(request(kNoSuchOperation, "10.0.0.3"));
    auto registration = MessageBlock::make(code::kStartAutoRegister);
    registration->request =
        AutoRegisterRequest{ConsoleRequest{8, "10.0.0.4", "admin", "pw", "", 0}, "0080451200a4"};
    worker.post(std::move(registration));
    ASSERT_TRUE(WaitFor([&] { return results.size() >= 3; }));
    worker.post(MessageBlock::make(code::kCancel)); // reaches the save, still running
    ASSERT_TRUE(WaitFor([&] { return results.size() >= 4; }));
    worker.stop();

    struct Expected {
        std::uint32_t code;
        int messageId;
        const char* ip;
    };
    const Expected expected[] = {{0x10000205, 113, "10.0.0.2"},
                                 {0x10000209, 113, "10.0.0.3"},
                                 {0x10000207, 113, "10.0.0.4"},
                                 {0x10000204, 118, ""}};
    ASSERT_EQ(results.size(), std::size(expected));
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i]->code, expected[i].code);
        EXPECT_FALSE(results[i]->ok);
        EXPECT_EQ(results[i]->messageId, expected[i].messageId);
        EXPECT_EQ(results[i]->text, expected[i].ip);
    }
}

// Starts a 5 ms timer and sends itself a datagram over loopback, then keeps
// the worker busy past the timer's expiry, so that the datagram and a tick of
// that 5 ms period wait in the queue together. The datagram moves it on to a
// one-minute wait; a tick after that can only be one the restart stopped.
class StaleTickProbe : public DeviceOperation {
public:
    explicit StaleTickProbe(OperationPort& port) : DeviceOperation(port, code::kStartFirmware) {}

    Step onCommand(const MessageBlock& block) override {
        if (block.code == code::kCancel)
            return fail(118);
        if (block.code == code::kTimerTick)
            return movedOn_ ? fail(117) : Step::Running;
        if (!port().discoveryOpen())
            return fail(105);
        restartTimer(5);
        if (!port().discoverySend(BuildSearchRequest(), "127.0.0.1"))
            return fail(105);
        QThread::msleep(50);
        return Step::Running;
    }
    Step onDatagram(const DiscoveryReply&) override {
        movedOn_ = true;
        restartTimer(60000);
        return Step::Running;
    }

private:
    bool movedOn_ = false;
};

TEST(Worker, TickOfAStoppedPeriodIsDropped) {
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    WorkerConfig config;
    config.discoveryPort = probe.localPort();
    probe.close();
    CCommunicateThread worker(config);
    worker.registerOperation(code::kStartFirmware, [](OperationPort& port) {
        return std::make_unique<StaleTickProbe>(port);
    });
    std::vector<MessageBlockPtr> results;
    QueuedResultSink view([&](MessageBlockPtr block) { results.push_back(std::move(block)); });
    worker.setActiveView(&view);
    ASSERT_TRUE(worker.start());
    worker.post(MessageBlock::make(code::kStartFirmware));
    WaitFor([&] { return !results.empty(); }, 300);
    worker.post(MessageBlock::make(code::kCancel));
    ASSERT_TRUE(WaitFor([&] { return !results.empty(); }));
    worker.stop();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->messageId, 118); // 117: a stale tick reached the operation
}

TEST(OperationTimer, SecondStartChangesNothing) {
    int ticks = 0;
    OperationTimer timer([&] { ++ticks; });
    EXPECT_TRUE(timer.start(10));
    EXPECT_FALSE(timer.start(5000));
    ASSERT_TRUE(WaitFor([&] { return ticks >= 3; })); // periodic, still 10 ms
    EXPECT_TRUE(timer.stop());
    EXPECT_FALSE(timer.stop());
}

TEST(ConsoleSocket, ReadsInChunksOfAtMost6143Bytes) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray sent(6143 * 2 + 5, 'x');
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        auto* peer = server.nextPendingConnection();
        peer->write(sent);
        peer->disconnectFromHost();
    });
    std::vector<std::size_t> chunks;
    bool closed = false;
    ConsoleSocket socket(
        {[&](std::string text) { chunks.push_back(text.size()); }, [&] { closed = true; }},
        server.serverPort(), 0);
    EXPECT_FALSE(socket.connectTo("not an address"));
    ASSERT_TRUE(socket.connectTo("127.0.0.1"));
    ASSERT_TRUE(WaitFor([&] { return closed; }));
    std::size_t total = 0;
    for (const auto size : chunks) {
        EXPECT_LE(size, 6143u);
        total += size;
    }
    EXPECT_EQ(total, static_cast<std::size_t>(sent.size()));
}

} // namespace
} // namespace skyvane
