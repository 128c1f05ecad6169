// The serial link thread against the handset simulator on a pseudo-terminal:
// real port, real frames, real transfer programs moving bodies with ZMODEM.

#include "cordivo/transport/usb_thread.h"
#include "tests/support/link_run.h"
#include "tests/support/serial_handset.h"
#include "tests/support/temp_dir.h"

#include <QTest>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace kit {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The port number that the simulator and the link must share. It names the port device in the
// program directory.
constexpr int kComPort = 4;

} // namespace

// Declared outside the anonymous namespace so that argument lookup lets gtest print failed
// LinkResult comparisons in hex.
void PrintTo(const LinkResult& result, std::ostream* out) {
    *out << std::hex << "{0x" << result.code << ", " << result.ok << ", 0x" << result.error << "}";
}

namespace {

class SerialLinkE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test is skipped, not failed, when python3 or the ZMODEM rz/sz tools are missing.
        if (const std::string tool = test::MissingTool({"python3", "rz", "sz"}); !tool.empty()) {
            GTEST_SKIP() << tool << " is not installed (tools/kit.sh installs it)";
        }
        // The program directory of this run: the transfer programs beside the COM link.
        test::CopyTransferPrograms(dir_.path());
        fs::create_directories(store());
    }

    void TearDown() override {
        // Ends the link thread while the simulator and directory still exist. Members are
        // destroyed in reverse order afterwards.
        link_.thread.reset();
        // The simulator's output is printed only for failing tests.
        if (HasFailure()) {
            for (const auto& line : sim_.lines()) {
                std::cerr << "simulator: " << line.toStdString() << "\n";
            }
        }
    }

    fs::path store() const { return dir_.path() / "handset"; }

    void StartSimulator(const QStringList& extra = {}) {
        ASSERT_TRUE(sim_.Start(extra)) << sim_.Errors();
    }

    void StartLink(std::optional<LinkTimings> timings = std::nullopt,
                   TransferProgramLimits limits = {}) {
        link_.Start<CUsbThread>(SerialLinkConfig{kComPort, dir_.path(), limits}, timings);
    }

    // Posts a request and waits for the next result.
    LinkResult Request(const LinkRequest& request, int timeoutMs = 20000) {
        // The count taken before posting lets NextResult wait for a result beyond it, not for one
        // already collected.
        const std::size_t before = link_.collector.results.size();
        link_.Post(request);
        return NextResult(before, timeoutMs);
    }

    LinkResult NextResult(std::size_t before, int timeoutMs = 20000) {
        // The simulator's output keeps flowing while the link works.
        return link_.NextResult(before, timeoutMs, [this] { sim_.Drain(1); });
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

    // The kit as a Japanese user unpacks it: the port link, the transfer
    // programs and every file the link moves lie below that folder.
    test::TempDir dir_{"ダウンロード/山田のキット"};
    // dir_ is declared before sim_ and link_, so it exists when their initialisers call
    // dir_.path().
    test::HandsetSimulator sim_{dir_.path(), kComPort, store()};
    test::LinkRun link_{dir_.path()};
};

std::string Body(char seed, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The value is seed plus (i * 7) % 251, wrapped to char. With seed 'a', byte 2 is 'a' +
        // 14.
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
    EXPECT_EQ(link_.session.handsetIdentifier, "0123456789AB");
    // The link names the handset folder "IPCL" followed by the handset identifier read at login.
    const fs::path handsetFolder = dir_.path() / "IPCL0123456789AB";
    EXPECT_EQ(link_.session.folders.handsetFolder, handsetFolder);

    TransferList& list = link_.session.transfers;
    list.count = 2;
    list.names[0] = "dat_sys_0123456789AB.ini";
    list.names[1] = "dat_tel_0123456789AB.ini";
    list.paths[0] = handsetFolder / list.names[0];
    list.paths[1] = handsetFolder / list.names[1];
    EXPECT_EQ(Request({LINK_RECEIVE_FILES, kKindHandsetData, 0}, 60000),
              (LinkResult{RESULT_RECEIVE, 1, 0}));
    // The receive appends the handset's two melodies to the list, so the count grows from 2 to 4.
    ASSERT_EQ(list.count, 4u);
    EXPECT_EQ(list.melodyCount, 2u);
    for (const char* name :
         {"dat_sys_0123456789AB.ini", "dat_tel_0123456789AB.ini", "ring1.mld", "ring2.mld"}) {
        EXPECT_TRUE(Read(handsetFolder / name) == Read(store() / name)) << name;
    }

    // The same list is reused for the send, so count is reset before the names and paths change.
    list.count = 2;
    list.names[0] = "dat_wireless_0123456789AB.ini";
    list.paths[0] = dir_.path() / "DATA" / "edited.ini";
    list.names[1] = "ring3.mld";
    list.paths[1] = dir_.path() / "MELODY" / "ring3.mld";
    Put(list.paths[0], Body('e', 9000));
    Put(list.paths[1], Body('f', 40));
    EXPECT_EQ(Request({LINK_SEND_FILES, 1, 0}, 60000), (LinkResult{RESULT_SEND, 1, 0}));
    // The received body is expected under the local file's name, edited.ini, not under the list
    // name.
    EXPECT_TRUE(Read(store() / "received" / "edited.ini") == Body('e', 9000));
    EXPECT_TRUE(Read(store() / "received" / "ring3.mld") == Body('f', 40));

    EXPECT_EQ(Request({LINK_DISCONNECT, 0, 0}), (LinkResult{RESULT_DISCONNECT, 1, 0}));
    // The run must not create anything outside the temporary directory.
    EXPECT_EQ(dir_.MadeOutside(), std::vector<fs::path>{});
}

TEST_F(SerialLinkE2E, HealthChecksWithoutTrafficAndALostHandset) {
    StartSimulator();
    LinkTimings quick;
    // Short health timings let three checks pass within the 3-second waits.
    quick.healthInterval = std::chrono::milliseconds(200);
    quick.healthReply = std::chrono::milliseconds(400);
    StartLink(quick);
    Connect();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sim_.Says("SENT 0306", 3000));
    }
    // Health checks produce no results, so only the login's result has been collected.
    EXPECT_EQ(link_.collector.results.size(), 1u); // only the login so far
    // With health replies silenced, the link must report a lost link with kErrorHealthCheck within
    // 5 seconds.
    sim_.Knob("silent 0306");
    EXPECT_EQ(NextResult(1, 5000), (LinkResult{RESULT_LINK_LOST, 0, kErrorHealthCheck}));
}

TEST_F(SerialLinkE2E, HandsetLogoutEndsTheSessionWithItsReason) {
    StartSimulator();
    StartLink();
    Connect();
    sim_.Knob("logout 17");
    // The handset's logout reason 17 comes through as the result's error.
    EXPECT_EQ(NextResult(1, 5000), (LinkResult{RESULT_LINK_LOST, 0, 17}));
    // The simulator then reports that it received a 0304 frame from the link.
    EXPECT_TRUE(sim_.Says("GOT 0304", 3000));
}

TEST_F(SerialLinkE2E, CorruptFramesAndNoiseAreDropped) {
    // Noise between frames, plus a bad check byte on the 0302 and 0304 replies.
    StartSimulator({QStringLiteral("--knob"), QStringLiteral("garbage on"),
                    QStringLiteral("--knob"), QStringLiteral("badbcc 0302"),
                    QStringLiteral("--knob"), QStringLiteral("badbcc 0304")});
    StartLink();
    Connect();
    EXPECT_EQ(Request({LINK_DISCONNECT, 0, 0}), (LinkResult{RESULT_DISCONNECT, 1, 0}));
    // The short wait gives a duplicated reply time to show up as an extra result.
    QTest::qWait(200);
    EXPECT_EQ(link_.collector.results.size(), 2u); // each reply counted once
}

TEST_F(SerialLinkE2E, HandsetErrorAndTransferProgramFailureKeepTheSession) {
    Put(store() / "a.ini", "body");
    StartSimulator({QStringLiteral("--knob"), QStringLiteral("nobody 0312")});
    // A transfer program that outlives its limit is terminated.
    StartLink(std::nullopt, TransferProgramLimits{std::chrono::milliseconds(10), 150});
    Connect();
    TransferList& list = link_.session.transfers;
    list.count = 1;
    list.names[0] = "a.ini";
    list.paths[0] = dir_.path() / "DATA" / "a.ini";
    // The receive fails with kErrorTransferProgram and must leave no partial file.
    EXPECT_EQ(Request({LINK_RECEIVE_FILES, 1, 0}, 10000),
              (LinkResult{RESULT_RECEIVE, 0, kErrorTransferProgram}));
    EXPECT_FALSE(fs::exists(dir_.path() / "DATA" / "a.ini"));
    // The stopped receive program leaves nothing of its own behind either.
    for (const auto& entry : fs::directory_iterator(dir_.path() / "DATA")) {
        ADD_FAILURE() << "left behind: " << entry.path();
    }

    // Knobs are cleared between steps, so each request sees only the fault set just before it.
    sim_.Knob("clear");
    sim_.Knob("fail 0312 45");
    // The handset error 45 comes through as the result's error. The session stays usable, as the
    // next receive shows.
    EXPECT_EQ(Request({LINK_RECEIVE_FILES, 1, 0}), (LinkResult{RESULT_RECEIVE, 0, 45}));
    sim_.Knob("clear");
    EXPECT_EQ(Request({LINK_RECEIVE_FILES, 1, 0}, 30000), (LinkResult{RESULT_RECEIVE, 1, 0}));
    EXPECT_EQ(Read(dir_.path() / "DATA" / "a.ini"), "body");
}

TEST_F(SerialLinkE2E, AHandsetThatGoesAwayIsALostLine) {
    StartSimulator();
    StartLink();
    Connect();
    sim_.Unplug();
    // Losing the port device during a session reports kErrorLineLost.
    EXPECT_EQ(NextResult(1, 5000), (LinkResult{RESULT_LINK_LOST, 0, kErrorLineLost}));
}

TEST_F(SerialLinkE2E, MissingPortFailsTheLogin) {
    StartLink(); // no simulator: COM4 does not exist in the program directory
    EXPECT_EQ(Request({LINK_CONNECT, 0, 0}), (LinkResult{RESULT_CONNECT, 0, kErrorPortOpen}));
}

} // namespace
} // namespace kit
