// The transfer programs against lrzsz, an independent ZMODEM, on a
// pseudo-terminal: files of every size both ways, then a line that flips a
// bit, drops a run of bytes, stops for longer than a timeout or cancels.

#include "tests/support/lrzsz_line.h"
#include "tests/support/serial_handset.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = test::LineFault::Kind;

constexpr int kComPort = 5;

std::string Body(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 256) % 256); // every byte value
    }
    return bytes;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct ProgramRun {
    int exitCode = -1;
    std::chrono::milliseconds took{0};
};

class TransferE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string tool = test::MissingTool({"rz", "sz"}); !tool.empty()) {
            GTEST_SKIP() << tool << " is not installed (tools/kit.sh installs it)";
        }
        test::CopyTransferPrograms(dir_.path());
        fs::create_directories(handset());
        fs::create_directories(pc());
        fs::create_directories(outgoing());
    }

    fs::path handset() const { return dir_.path() / "handset"; }
    fs::path pc() const { return dir_.path() / "pc"; }
    fs::path outgoing() const { return dir_.path() / "outgoing"; }

    // Runs `program` COM5 `path` against lrzsz's `peer`; lrzsz must end too.
    ProgramRun Transfer(const char* program, const fs::path& path, std::vector<std::string> peer,
                        test::LineFault fault = {}, std::chrono::seconds limit = 120s) {
        test::LrzszLine line(dir_.path(), kComPort);
        QProcess process;
        process.setProgram(QString::fromStdString((dir_.path() / program).string()));
        process.setArguments(
            {QStringLiteral("COM%1").arg(kComPort), QString::fromStdString(path.string())});
        const auto start = std::chrono::steady_clock::now();
        process.start();
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_TRUE(line.Start(peer, handset(), fault));
        ProgramRun run;
        if (process.waitForFinished(static_cast<int>(std::chrono::milliseconds(limit).count()))) {
            run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        } else {
            process.kill();
            process.waitForFinished();
        }
        run.took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        // lrzsz ends by itself after a whole transfer; after a cancel it may
        // wait a long time for an answer that does not come.
        line.Wait(fault.kind == Kind::Cancel ? 1s : 15s);
        return run;
    }

    // Winlrz receives what sz sends.
    ProgramRun Receive(const std::string& body, const fs::path& target,
                       test::LineFault fault = {}) {
        Put(handset() / "body.bin", body);
        return Transfer("Winlrz", target, {"sz", "--binary", "--quiet", "body.bin"}, fault);
    }

    // Winsz sends to rz, which stores under the name Winsz gives.
    ProgramRun Send(const std::string& body, test::LineFault fault = {}) {
        Put(outgoing() / "sent.bin", body);
        return Transfer("Winsz", outgoing() / "sent.bin",
                        {"rz", "--binary", "--quiet", "--restricted"}, fault);
    }

    // Nothing but `expected` in the PC's folder: no work file was left behind.
    void ExpectOnlyInPcFolder(const std::vector<std::string>& expected) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(pc())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
    }

    test::TempDir dir_;
};

TEST_F(TransferE2E, FilesOfEverySizeCrossBothWays) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{30720}, std::size_t{1} << 20}) {
        SCOPED_TRACE(size);
        const std::string body = Body(size);
        const fs::path target = pc() / "received.bin";
        EXPECT_EQ(Receive(body, target).exitCode, 1);
        EXPECT_TRUE(Read(target) == body);
        ExpectOnlyInPcFolder({"received.bin"});

        fs::remove(handset() / "sent.bin");
        EXPECT_EQ(Send(body).exitCode, 1);
        EXPECT_TRUE(Read(handset() / "sent.bin") == body);
        fs::remove(target);
    }
}

struct FaultCase {
    const char* what;
    test::LineFault fault;
};

// The line damaged once, at an offset within the data: toward the program
// that receives, or toward lrzsz, which answers with requests.
TEST_F(TransferE2E, RecoversFromADamagedLine) {
    const std::string body = Body(200000);
    const std::vector<FaultCase> cases = {
        {"flipped bit in the data", {Kind::Flip, false, 60000}},
        {"flipped bit in an answer", {Kind::Flip, true, 30}},
        {"dropped run in the data", {Kind::Drop, false, 90000, 300}},
        {"pause longer than a timeout", {Kind::Pause, false, 120000, 0, 12s}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The same fault on the data toward Winlrz, and toward rz.
        const fs::path target = pc() / "received.bin";
        const ProgramRun received = Receive(body, target, c.fault);
        EXPECT_EQ(received.exitCode, 1);
        EXPECT_TRUE(Read(target) == body);
        fs::remove(target);

        test::LineFault toward = c.fault;
        toward.towardLrzsz = !toward.towardLrzsz;
        fs::remove(handset() / "sent.bin");
        const ProgramRun sent = Send(body, toward);
        EXPECT_EQ(sent.exitCode, 1);
        EXPECT_TRUE(Read(handset() / "sent.bin") == body);
    }
}

// A transfer the handset cancels ends at once with code 3: the old file
// stays as it was, a new one is not made, and nothing else is left behind.
TEST_F(TransferE2E, ACancelledTransferFailsAndKeepsTheTarget) {
    const std::string body = Body(200000);
    const test::LineFault cancel{Kind::Cancel, false, 50000};
    const ProgramRun fresh = Receive(body, pc() / "new.bin", cancel);
    EXPECT_EQ(fresh.exitCode, 3);
    EXPECT_LT(fresh.took, 10s);
    Put(pc() / "old.bin", "old");
    EXPECT_EQ(Receive(body, pc() / "old.bin", cancel).exitCode, 3);
    EXPECT_EQ(Read(pc() / "old.bin"), "old");
    ExpectOnlyInPcFolder({"old.bin"});

    const test::LineFault cancelSender{Kind::Cancel, false, 10};
    EXPECT_EQ(Send(body, cancelSender).exitCode, 3);
}

// rz declines a file it already has: Winsz reports the failure.
TEST_F(TransferE2E, AFileTheHandsetDeclinesIsAFailure) {
    Put(handset() / "sent.bin", "kept");
    EXPECT_EQ(Send(Body(1000)).exitCode, 3);
    EXPECT_EQ(Read(handset() / "sent.bin"), "kept");
}

// Cordivo stops a program that outlives its limit: it ends at once with its
// failure code instead of waiting out its own timeouts.
TEST_F(TransferE2E, AStoppedProgramEndsAtOnceWithItsFailureCode) {
    test::LrzszLine line(dir_.path(), kComPort); // a line with nobody at the far end
    for (const char* program : {"Winlrz", "Winsz"}) {
        SCOPED_TRACE(program);
        Put(outgoing() / "a.bin", "body");
        QProcess process;
        process.start(
            QString::fromStdString((dir_.path() / program).string()),
            {QStringLiteral("COM5"), QString::fromStdString((outgoing() / "a.bin").string())});
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(500);
        const auto start = std::chrono::steady_clock::now();
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(5000));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 3);
    }
    EXPECT_EQ(Read(outgoing() / "a.bin"), "body");
}

TEST_F(TransferE2E, BadCallsAreRefused) {
    struct Call {
        const char* program;
        QStringList arguments;
    };
    const std::vector<Call> calls = {
        {"Winlrz", {QStringLiteral("COM5")}},
        {"Winlrz", {QStringLiteral("COM0"), QStringLiteral("x")}},
        {"Winlrz", {QStringLiteral("COM6"), QStringLiteral("x")}}, // no such port
        {"Winsz", {QStringLiteral("COM5"), QStringLiteral("/no/such/file")}},
        {"Winsz", {QStringLiteral("COM5"), QString::fromStdString(pc().string())}},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess process;
        process.start(QString::fromStdString((dir_.path() / call.program).string()),
                      call.arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2);
    }
}

} // namespace
} // namespace kit
