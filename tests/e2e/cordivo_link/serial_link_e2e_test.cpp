// The serial link thread against the handset simulator on a pseudo-terminal:
// real port, real frames, real transfer programs moving bodies with ZMODEM.

#include "common/platform/program_directory.h"
#include "cordivo/transport/usb_thread.h"
#include "tests/support/link_result_collector.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace kit {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

constexpr int kComPort = 4;

} // namespace

void PrintTo(const LinkResult& result, std::ostream* out) {
    *out << std::hex << "{0x" << result.code << ", " << result.ok << ", 0x" << result.error << "}";
}

namespace {

using test::LinkResultCollector;

class SerialLinkE2E : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"python3", "rz", "sz"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                GTEST_SKIP() << tool << " is not installed (tools/kit.sh installs it)";
            }
        }
        // The program directory of this run: the transfer programs beside the COM link.
        for (const char* program : {"Winlrz", "Winsz"}) {
            fs::copy_file(fs::path(KIT_PROGRAM_DIR) / ProgramFileName(program),
                          dir_.path() / ProgramFileName(program));
        }
        fs::create_directories(store());
        router_.SetCurrentResultWindow(&collector_);
        session_.programDirectory = dir_.directory();
    }

    void TearDown() override {
        thread_.reset();
        if (HasFailure()) {
            for (const auto& line : simLines_) {
                std::cerr << "simulator: " << line.toStdString() << "\n";
            }
        }
        if (sim_.state() != QProcess::NotRunning) {
            Knob("quit");
            if (!sim_.waitForFinished(3000)) {
                sim_.kill();
                sim_.waitForFinished();
            }
        }
    }

    fs::path store() const { return dir_.path() / "handset"; }

    void StartSimulator(const QStringList& extra = {}) {
        QStringList arguments = {QStringLiteral(KIT_HANDSET_SIM),
                                 QStringLiteral("--dir"),
                                 QString::fromStdString(dir_.path().string()),
                                 QStringLiteral("--com"),
                                 QString::number(kComPort),
                                 QStringLiteral("--store"),
                                 QString::fromStdString(store().string())};
        sim_.setProcessChannelMode(QProcess::SeparateChannels);
        sim_.start(QStringLiteral("python3"), arguments + extra);
        ASSERT_TRUE(SimulatorSays("READY", 5000)) << sim_.readAllStandardError().toStdString();
    }

    void StartLink(std::optional<LinkTimings> timings = std::nullopt,
                   TransferProgramLimits limits = {}) {
        LinkThread::Options options;
        options.session = &session_;
        options.router = &router_;
        options.startEvent = &start_;
        options.timings = timings;
        thread_ = std::make_unique<CUsbThread>(
            options, SerialLinkConfig{kComPort, dir_.directory(), limits});
        thread_->start();
        start_.Wait();
    }

    void Knob(const char* text) {
        sim_.write(QByteArray(text) + '\n');
        sim_.waitForBytesWritten(1000);
    }

    // Keeps what the simulator printed.
    void DrainSimulator() {
        while (sim_.canReadLine()) {
            simLines_.push_back(QString::fromUtf8(sim_.readLine()).trimmed());
        }
    }

    // Waits until the simulator printed a line starting with `event` after the
    // line that the previous call found.
    bool SimulatorSays(const char* event, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            DrainSimulator();
            for (; checked_ < simLines_.size(); ++checked_) {
                if (simLines_[checked_].startsWith(QLatin1String(event))) {
                    ++checked_;
                    return true;
                }
            }
            if (deadline.hasExpired() || sim_.state() == QProcess::NotRunning) {
                return false;
            }
            sim_.waitForReadyRead(50);
            QCoreApplication::processEvents();
        }
    }

    // Posts a request and waits for the next result.
    LinkResult Request(const LinkRequest& request, int timeoutMs = 20000) {
        const std::size_t before = collector_.results.size();
        thread_->Post(request);
        return NextResult(before, timeoutMs);
    }

    LinkResult NextResult(std::size_t before, int timeoutMs = 20000) {
        const bool arrived = QTest::qWaitFor(
            [&] {
                sim_.waitForReadyRead(1); // keep the simulator's output flowing
                DrainSimulator();
                return collector_.results.size() > before;
            },
            timeoutMs);
        return arrived ? collector_.results[before] : LinkResult{0, 0, 0};
    }

    void Connect() { ASSERT_EQ(Request({LINK_CONNECT, 0, 0}), (LinkResult{RESULT_CONNECT, 1, 0})); }

    void Put(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempDir dir_;
    QProcess sim_;
    std::vector<QString> simLines_;
    std::size_t checked_ = 0;
    LinkResultRouter router_;
    LinkResultCollector collector_;
    LinkSession session_;
    StartEvent start_;
    std::unique_ptr<CUsbThread> thread_;
};

std::string Body(char seed, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + i * 7 % 251); // every byte value, STX and ETX too
    }
    return bytes;
}

TEST_F(SerialLinkE2E, LoginReceiveWithMelodiesSendAndLogout) {
    Put(store() / "dat_sys_0123456789AB.ini", Body('a', 3000));
    Put(store() / "dat_tel_0123456789AB.ini", Body('b', 70000));
    Put(store() / "ring1.mld", Body('c', 500));
    Put(store() / "ring2.mld", Body('d', 1));
    StartSimulator({QStringLiteral("--melodies"), QStringLiteral("ring1.mld,ring2.mld")});
    StartLink();
    Connect();
    EXPECT_EQ(session_.handsetIdentifier, "0123456789AB");
    const std::string handsetFolder = dir_.directory() + "IPCL0123456789AB/";
    EXPECT_EQ(session_.folders.handsetFolder, handsetFolder);

    TransferList& list = session_.transfers;
    list.count = 2;
    list.names[0] = "dat_sys_0123456789AB.ini";
    list.names[1] = "dat_tel_0123456789AB.ini";
    list.paths[0] = handsetFolder + list.names[0];
    list.paths[1] = handsetFolder + list.names[1];
    EXPECT_EQ(Request({LINK_RECEIVE_FILES, kKindHandsetData, 0}, 60000),
              (LinkResult{RESULT_RECEIVE, 1, 0}));
    ASSERT_EQ(list.count, 4u);
    EXPECT_EQ(list.melodyCount, 2u);
    for (const char* name :
         {"dat_sys_0123456789AB.ini", "dat_tel_0123456789AB.ini", "ring1.mld", "ring2.mld"}) {
        EXPECT_TRUE(Read(handsetFolder + name) == Read(store() / name)) << name;
    }

    list.count = 2;
    list.names[0] = "dat_wireless_0123456789AB.ini";
    list.paths[0] = dir_.directory() + "DATA/edited.ini";
    list.names[1] = "ring3.mld";
    list.paths[1] = dir_.directory() + "MELODY/ring3.mld";
    Put(list.paths[0], Body('e', 9000));
    Put(list.paths[1], Body('f', 40));
    EXPECT_EQ(Request({LINK_SEND_FILES, 1, 0}, 60000), (LinkResult{RESULT_SEND, 1, 0}));
    EXPECT_TRUE(Read(store() / "received" / "edited.ini") == Body('e', 9000));
    EXPECT_TRUE(Read(store() / "received" / "ring3.mld") == Body('f', 40));

    EXPECT_EQ(Request({LINK_DISCONNECT, 0, 0}), (LinkResult{RESULT_DISCONNECT, 1, 0}));
}

TEST_F(SerialLinkE2E, HealthChecksWithoutTrafficAndALostHandset) {
    StartSimulator();
    LinkTimings quick;
    quick.healthInterval = std::chrono::milliseconds(200);
    quick.healthReply = std::chrono::milliseconds(400);
    StartLink(quick);
    Connect();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(SimulatorSays("SENT 0306", 3000));
    }
    EXPECT_EQ(collector_.results.size(), 1u); // only the login so far
    Knob("silent 0306");
    EXPECT_EQ(NextResult(1, 5000), (LinkResult{RESULT_LINK_LOST, 0, kErrorHealthCheck}));
}

TEST_F(SerialLinkE2E, HandsetLogoutEndsTheSessionWithItsReason) {
    StartSimulator();
    StartLink();
    Connect();
    Knob("logout 17");
    EXPECT_EQ(NextResult(1, 5000), (LinkResult{RESULT_LINK_LOST, 0, 17}));
    EXPECT_TRUE(SimulatorSays("GOT 0304", 3000));
}

TEST_F(SerialLinkE2E, CorruptFramesAndNoiseAreDropped) {
    StartSimulator({QStringLiteral("--knob"), QStringLiteral("garbage on"),
                    QStringLiteral("--knob"), QStringLiteral("badbcc 0302"),
                    QStringLiteral("--knob"), QStringLiteral("badbcc 0304")});
    StartLink();
    Connect();
    EXPECT_EQ(Request({LINK_DISCONNECT, 0, 0}), (LinkResult{RESULT_DISCONNECT, 1, 0}));
    QTest::qWait(200);
    EXPECT_EQ(collector_.results.size(), 2u); // each reply counted once
}

TEST_F(SerialLinkE2E, HandsetErrorAndTransferProgramFailureKeepTheSession) {
    Put(store() / "a.ini", "body");
    StartSimulator({QStringLiteral("--knob"), QStringLiteral("nobody 0312")});
    // A transfer program that outlives its limit is terminated.
    StartLink(std::nullopt, TransferProgramLimits{std::chrono::milliseconds(10), 150});
    Connect();
    TransferList& list = session_.transfers;
    list.count = 1;
    list.names[0] = "a.ini";
    list.paths[0] = dir_.directory() + "DATA/a.ini";
    EXPECT_EQ(Request({LINK_RECEIVE_FILES, 1, 0}, 10000),
              (LinkResult{RESULT_RECEIVE, 0, kErrorTransferProgram}));
    EXPECT_FALSE(fs::exists(dir_.path() / "DATA" / "a.ini"));
    // The stopped receive program leaves nothing of its own behind either.
    for (const auto& entry : fs::directory_iterator(dir_.path() / "DATA")) {
        ADD_FAILURE() << "left behind: " << entry.path();
    }

    Knob("clear");
    Knob("fail 0312 45");
    EXPECT_EQ(Request({LINK_RECEIVE_FILES, 1, 0}), (LinkResult{RESULT_RECEIVE, 0, 45}));
    Knob("clear");
    EXPECT_EQ(Request({LINK_RECEIVE_FILES, 1, 0}, 30000), (LinkResult{RESULT_RECEIVE, 1, 0}));
    EXPECT_EQ(Read(dir_.path() / "DATA" / "a.ini"), "body");
}

TEST_F(SerialLinkE2E, AHandsetThatGoesAwayIsALostLine) {
    StartSimulator();
    StartLink();
    Connect();
    sim_.kill(); // the USB handset is unplugged: its end of the line disappears
    sim_.waitForFinished();
    EXPECT_EQ(NextResult(1, 5000), (LinkResult{RESULT_LINK_LOST, 0, kErrorLineLost}));
}

TEST_F(SerialLinkE2E, MissingPortFailsTheLogin) {
    StartLink(); // no simulator: COM4 does not exist in the program directory
    EXPECT_EQ(Request({LINK_CONNECT, 0, 0}), (LinkResult{RESULT_CONNECT, 0, kErrorPortOpen}));
}

} // namespace
} // namespace kit
