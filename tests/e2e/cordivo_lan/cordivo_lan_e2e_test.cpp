// Cordivo over the LAN, end to end, inside the private test LAN: the program
// in mode 2 against the simulated handset, and the real LAN link thread for
// the failures that only its results show. The handset and the FTP server
// (python3-pyftpdlib on port 21) run in their own namespaces.

#include "common/platform/atomic_file.h"
#include "common/platform/exit_code.h"
#include "common/settings/shared_settings.h"
#include "cordivo/transport/comm_thread.h"
#include "tests/support/link_result_collector.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <fstream>
#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

const char* const kFtpIp = LAN_FTP_IP;
const char* const kHandsetIp = LAN_HANDSET_IP;

fs::path LanDir() {
    const char* dir = std::getenv("TESTLAN_DIR");
    return dir != nullptr ? fs::path(dir) : fs::path();
}

std::string Read(const fs::path& path) {
    return ReadWholeFile(path).value_or("<missing>");
}

SharedSettings Settings(const fs::path& programDir, std::string server = kFtpIp) {
    SharedSettings settings = InitialSharedSettings(SettingsProgram::Cordivo);
    LocateSettingsFileIn(settings, programDir.string() + "/");
    settings.serverAddress = std::move(server);
    settings.userName = "handset";
    settings.password = "secret-1";
    settings.imagePath = "ipcl";
    settings.comPort = 1;
    return settings;
}

class CordivoLanTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("TESTLAN_PC_NS") == nullptr) {
            return;
        }
        // The simulator and the FTP server start beside this test.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            QTcpSocket ftp;
            ftp.connectToHost(QString::fromUtf8(kFtpIp), 21);
            const bool ftpUp = ftp.waitForConnected(200);
            if (ftpUp && Read(LanDir() / "handset.log").find("ready") != std::string::npos) {
                lanReady_ = true;
                return;
            }
            QThread::msleep(100);
        }
    }
    void SetUp() override {
        if (const char* skip = std::getenv("TESTLAN_SKIP")) {
            GTEST_SKIP() << skip;
        }
        if (std::getenv("TESTLAN_PC_NS") == nullptr) {
            GTEST_SKIP() << "runs only inside the test LAN (ctest -L e2e)";
        }
        ASSERT_TRUE(lanReady_) << Read(LanDir() / "ftp.log") << Read(LanDir() / "handset.log");
    }

    // Cordivo in its own program directory with its settings file.
    int RunCordivo(const std::vector<std::string>& arguments) {
        fs::copy_file(CORDIVO_PROGRAM, programDir_.path() / "Cordivo",
                      fs::copy_options::overwrite_existing);
        EXPECT_TRUE(SaveSharedSettings(Settings(programDir_.path())));
        QProcess cordivo;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        cordivo.setProcessEnvironment(environment);
        cordivo.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList list;
        for (const auto& argument : arguments) {
            list << QString::fromStdString(argument);
        }
        cordivo.start(QString::fromStdString((programDir_.path() / "Cordivo").string()), list);
        // A message box would hold the program: in mode 2 none may appear.
        if (!cordivo.waitForFinished(60000)) {
            cordivo.kill();
            cordivo.waitForFinished();
            ADD_FAILURE() << "Cordivo did not end";
            return 0;
        }
        return SignedExitCode(cordivo.exitCode());
    }

    test::TempDir programDir_;
    static bool lanReady_;
};

bool CordivoLanTest::lanReady_ = false;

TEST_F(CordivoLanTest, ModeTwoUpdatesTheHandset) {
    const fs::path program = programDir_.path() / "new firmware.ipc";
    std::string body;
    for (int i = 0; i < 70000; ++i) {
        body += static_cast<char>((i * 7) & 0xFF);
    }
    std::ofstream(program, std::ios::binary) << body;

    EXPECT_EQ(RunCordivo({"2", kHandsetIp, program.string(), "IPCL_V2.ipc"}), 1);
    EXPECT_EQ(Read(LanDir() / "handset" / "received" / "IPCL_V2.ipc"), body)
        << "the handset holds the same bytes";
    EXPECT_NE(Read(LanDir() / "handset.log").find("logout"), std::string::npos);
}

TEST_F(CordivoLanTest, ModeTwoRefusedByTheHandsetFails) {
    const fs::path program = programDir_.path() / "bad.ipc";
    std::ofstream(program, std::ios::binary) << "not for this handset";
    EXPECT_EQ(RunCordivo({"2", kHandsetIp, program.string(), "reject_V3.ipc"}), -2);
    EXPECT_FALSE(fs::exists(LanDir() / "ftp" / "ipcl" / "reject_V3.ipc"))
        << "the abandoned send is removed from the server";
}

// The real LAN link thread, its results collected as a dialog would.
class LinkRun {
public:
    LinkRun(const SharedSettings& settings, const fs::path& programDir)
        : session_{programDir.string() + "/", {}, {}, {}} {
        router_.SetCurrentResultWindow(&collector_);
        LinkThread::Options options;
        options.session = &session_;
        options.router = &router_;
        options.startEvent = &startEvent_;
        thread_ = std::make_unique<CCommthread>(options, LanLinkConfigFrom(settings, kHandsetIp));
        thread_->start();
        startEvent_.Wait();
    }

    LinkResult Request(const LinkRequest& request) {
        std::vector<LinkResult>& results = collector_.results;
        results.clear();
        thread_->Post(request);
        QElapsedTimer timer;
        timer.start();
        while (results.empty() && timer.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return results.empty() ? LinkResult{} : results.front();
    }
    LinkSession& session() { return session_; }

private:
    LinkSession session_;
    test::LinkResultCollector collector_;
    LinkResultRouter router_;
    StartEvent startEvent_;
    std::unique_ptr<CCommthread> thread_;
};

TEST_F(CordivoLanTest, AnAbandonedReceiveIsCleanedUp) {
    LinkRun link(Settings(programDir_.path()), programDir_.path());
    ASSERT_EQ(link.Request({LINK_CONNECT, 0, 0}), (LinkResult{RESULT_CONNECT, 1, 0}));
    TransferList& list = link.session().transfers;
    list.names[0] = "a.ini";
    list.paths[0] = (programDir_.path() / "a.ini").string();
    list.names[1] = "fail-body.ini";
    list.paths[1] = (programDir_.path() / "fail-body.ini").string();
    list.count = 2;

    EXPECT_EQ(link.Request({LINK_RECEIVE_FILES, 1, 0}), (LinkResult{RESULT_RECEIVE, 0, 0x0042}));
    EXPECT_FALSE(fs::exists(programDir_.path() / "a.ini")) << "the received file is deleted";
    EXPECT_FALSE(fs::exists(LanDir() / "ftp" / "ipcl" / "a.ini")) << "and removed from the server";
    EXPECT_FALSE(fs::exists(programDir_.path() / "fail-body.ini"));
    EXPECT_EQ(link.Request({LINK_DISCONNECT, 0, 0}), (LinkResult{RESULT_DISCONNECT, 1, 0}));
}

TEST_F(CordivoLanTest, FtpServerDownFailsTheSend) {
    // The handset's own address runs no FTP server.
    LinkRun link(Settings(programDir_.path(), kHandsetIp), programDir_.path());
    ASSERT_EQ(link.Request({LINK_CONNECT, 0, 0}), (LinkResult{RESULT_CONNECT, 1, 0}));
    std::ofstream(programDir_.path() / "v.ipc") << "program";
    TransferList& list = link.session().transfers;
    list.names[0] = "v.ipc";
    list.paths[0] = (programDir_.path() / "v.ipc").string();
    list.count = 1;
    EXPECT_EQ(link.Request({LINK_SEND_FILES, kKindProgram, 0}),
              (LinkResult{RESULT_SEND, 0, kErrorFtp}));
    EXPECT_EQ(link.Request({LINK_DISCONNECT, 0, 0}), (LinkResult{RESULT_DISCONNECT, 1, 0}));
}

} // namespace
} // namespace kit
