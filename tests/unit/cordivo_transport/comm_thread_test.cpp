// The LAN link thread on loopback against a stand-in handset socket: what
// goes out, what comes back, and that stray datagrams change nothing.

#include "cordivo/transport/comm_thread.h"
#include "tests/support/link_result_collector.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <vector>

namespace kit {
namespace {

// Runs the Qt event loop in 20 ms slices until done holds or ms runs out. It returns done() once
// more, so a condition met at the deadline still counts.
template <typename Done> bool WaitUntil(Done done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// A fixed 12-byte prefix, then the command and the payload length, each as two big-endian bytes,
// then the payload. For example, command 0x0302 with 16 payload bytes puts 0x03 0x02 at 12 and
// 0x00 0x10 at 14, for 32 bytes in all.
std::string Reply(std::uint16_t command, std::string payload) {
    // The explicit length keeps the embedded NUL bytes.
    std::string datagram("WLAN\x00\x04\x01\x00\x00\x00\x00\x00", 12);
    datagram += static_cast<char>(command >> 8);
    datagram += static_cast<char>(command & 0xFF);
    datagram += static_cast<char>(payload.size() >> 8);
    datagram += static_cast<char>(payload.size() & 0xFF);
    return datagram + payload;
}

class CommThreadTest : public ::testing::Test {
protected:
    // The handset socket gets an ephemeral port. The probe's port is freed when the probe goes out
    // of scope, so the link can bind it. Routing results to the collector makes them visible to
    // the tests.
    void SetUp() override {
        ASSERT_TRUE(handset_.bind(QHostAddress::LocalHost, 0));
        QUdpSocket probe; // a free local port for the link
        probe.bind(QHostAddress::LocalHost, 0);
        localPort_ = probe.localPort();
        router_.SetCurrentResultWindow(&collector_);
    }

    LanLinkConfig Config() const {
        LanLinkConfig config;
        config.handsetAddress = "127.0.0.1";
        config.handsetPort = handset_.localPort();
        config.localPort = localPort_;
        config.login = {"10.0.0.5", "user", "secret", ""};
        return config;
    }

    std::unique_ptr<CCommthread> Start(LanLinkConfig config) {
        LinkThread::Options options;
        options.session = &session_;
        options.router = &router_;
        options.startEvent = &startEvent_;
        auto thread = std::make_unique<CCommthread>(options, std::move(config));
        thread->start();
        // Waits for the thread's start signal, so the socket is bound, or has failed to bind,
        // before the test posts or calls socketError.
        startEvent_.Wait();
        return thread;
    }

    // The next datagram the handset receives, with the sender's port.
    std::string Receive(quint16* fromPort = nullptr) {
        // Waits up to five seconds. On timeout it returns an empty string, so a missing datagram
        // fails a comparison instead of hanging the test.
        WaitUntil([this] { return handset_.hasPendingDatagrams(); });
        if (!handset_.hasPendingDatagrams()) {
            return {};
        }
        QByteArray data(static_cast<int>(handset_.pendingDatagramSize()), 0);
        QHostAddress from;
        quint16 port = 0;
        handset_.readDatagram(data.data(), data.size(), &from, &port);
        if (fromPort != nullptr) {
            *fromPort = port;
        }
        return data.toStdString();
    }

    void Answer(const std::string& datagram, quint16 port) {
        handset_.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()),
                               QHostAddress::LocalHost, port);
    }

    QUdpSocket handset_;
    quint16 localPort_ = 0;
    LinkSession session_{"/tmp/kit-program/", {}, {}, {}};
    LinkResultRouter router_;
    test::LinkResultCollector collector_;
    StartEvent startEvent_;
};

TEST_F(CommThreadTest, LogsInIgnoresStrayDatagramsAndLogsOut) {
    auto thread = Start(Config());
    thread->Post({LINK_CONNECT, 0, 0});
    quint16 linkPort = 0;
    const std::string login = Receive(&linkPort);
    // The command sits at 12, as in Reply, and the password at 64.
    ASSERT_EQ(login.size(), 232u);
    EXPECT_EQ(login.substr(12, 2), std::string("\x03\x01", 2));
    EXPECT_EQ(login.substr(64, 6), std::string("secret"));
    EXPECT_EQ(linkPort, localPort_) << "sent from the handset side's own port";

    // Datagrams from anyone: noise, a wrong header, a reply for another state.
    QUdpSocket stranger;
    // These come from another socket: a short string, 600 bytes of 0xFF, a well-formed reply with
    // a code the link is not waiting for, and a header with one differing byte.
    for (const std::string& noise :
         {std::string("garbage"), std::string(600, '\xFF'), Reply(0x0313, "\x00\x01"),
          std::string("WLAN\x00\x04\x02\x00", 8) + std::string(12, '\0')}) {
        stranger.writeDatagram(noise.data(), static_cast<qint64>(noise.size()),
                               QHostAddress::LocalHost, linkPort);
    }
    // The identifier follows a four-byte status and ends up in the session.
    Answer(Reply(0x0302, std::string("\x00\x01\x00\x00", 4) + "0123456789AB"), linkPort);
    ASSERT_TRUE(WaitUntil([this] { return !collector_.results.empty(); }));
    // Exactly one result, so none of the stray datagrams produced one.
    EXPECT_EQ(collector_.results, (std::vector<LinkResult>{{RESULT_CONNECT, 1, 0}}));
    EXPECT_EQ(session_.handsetIdentifier, "0123456789AB");

    thread->Post({LINK_DISCONNECT, 0, 0});
    EXPECT_EQ(Receive().substr(12, 2), std::string("\x03\x03", 2));
    // The disconnect reply goes to the same link port as the login reply.
    Answer(Reply(0x0304, std::string("\x00\x01\x00\x00", 4)), linkPort);
    ASSERT_TRUE(WaitUntil([this] { return collector_.results.size() == 2; }));
    EXPECT_EQ(collector_.results.back(), (LinkResult{RESULT_DISCONNECT, 1, 0}));
}

TEST_F(CommThreadTest, ASocketThatCannotBeBoundFailsEveryConnect) {
    QUdpSocket holder; // takes the link's port first
    // Binding the link's own port on all IPv4 addresses first makes the link's bind fail.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, localPort_));
    auto thread = Start(Config());
    EXPECT_FALSE(thread->socketError().empty());
    thread->Post({LINK_CONNECT, 0, 0});
    ASSERT_TRUE(WaitUntil([this] { return !collector_.results.empty(); }));
    // Each connect then reports failure with kErrorSendFailed.
    EXPECT_EQ(collector_.results.front(), (LinkResult{RESULT_CONNECT, 0, kErrorSendFailed}));
}

} // namespace
} // namespace kit
