// The kit's serial port against the far end of a line that sends back what it
// receives and goes away on "BYE" (tests/support/serial_loopback.py, started
// by serial_port_test.sh). KIT_TEST_SERIAL_PORT names the port: "COM20" under
// Wine, the pseudo-terminal's device elsewhere.

#include "common/serial/serial_port.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace kit {
namespace {

std::filesystem::path PortUnderTest() {
    const char* port = std::getenv("KIT_TEST_SERIAL_PORT");
    return port != nullptr ? std::filesystem::path(port) : std::filesystem::path();
}

// Runs the event loop until `done` or 5 s have passed.
template <typename Done> bool Await(Done done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PortUnderTest().empty()) {
            GTEST_SKIP() << "runs through serial_port_test.sh, which provides the line";
        }
        QObject::connect(&port, &SerialPort::ReadyRead, [this] {
            ++announced;
            received += port.ReadAll();
        });
        QObject::connect(&port, &SerialPort::LineFailed, [this] { ++failures; });
        ASSERT_TRUE(port.Open(PortUnderTest()));
    }

    SerialPort port;
    QByteArray received;
    int announced = 0;
    int failures = 0;
};

TEST_F(SerialPortTest, EveryByteValueGoesOutAndComesBack) {
    QByteArray all;
    for (int value = 0; value < 256; ++value) {
        all.append(static_cast<char>(value));
    }
    const QByteArray sent = all + all + all;
    ASSERT_TRUE(port.Write(sent, 5000));
    EXPECT_TRUE(Await([&] { return received.size() >= sent.size(); }));
    EXPECT_EQ(received, sent);
    EXPECT_GE(announced, 1);
    EXPECT_EQ(failures, 0);

    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write("x", 100)) << "a closed port sends nothing";
}

TEST_F(SerialPortTest, ReopeningStartsWithNothingReceived) {
    ASSERT_TRUE(port.Write("first", 5000));
    ASSERT_TRUE(Await([&] { return received == "first"; }));
    ASSERT_TRUE(port.Open(PortUnderTest())) << "an open port is opened afresh";
    EXPECT_TRUE(port.ReadAll().isEmpty());
    ASSERT_TRUE(port.Write("second", 5000));
    EXPECT_TRUE(Await([&] { return received == "firstsecond"; }));
}

// Last: the far end is gone afterwards.
TEST_F(SerialPortTest, TheFarEndGoingAwayFailsTheLine) {
    ASSERT_TRUE(port.Write("BYE", 5000));
    EXPECT_TRUE(Await([&] { return failures > 0; }));
}

TEST(SerialPortOpen, APortThatDoesNotExistStaysClosed) {
#if defined(_WIN32)
    const std::filesystem::path missing = "COM19";
#else
    const std::filesystem::path missing = "/nonexistent/ttyS0";
#endif
    SerialPort port;
    EXPECT_FALSE(port.Open(missing));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write("x", 100));
}

} // namespace
} // namespace kit
