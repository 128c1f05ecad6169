// Cordivo over the LAN, end to end, inside the private test LAN: the program
// in mode 2 against the simulated handset, and the real LAN link thread for
// the failures that only its results show. The handset and the FTP server
// (python3-pyftpdlib on port 21) run in their own namespaces.

#include "common/platform/atomic_file.h"
#include "common/text/cp932.h"
#include "cordivo/transport/comm_thread.h"
#include "tests/support/cordivo_test_lan_test.h"
#include "tests/support/link_run.h"
#include "tests/support/operation_settings_run.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kit {
namespace {

namespace fs = std::filesystem;

const char* const kFtpIp = LAN_FTP_IP;
const char* const kHandsetIp = LAN_HANDSET_IP;

using test::TestLanDir;

std::string Read(const fs::path& path) {
    return ReadWholeFile(path).value_or("<missing>");
}

SharedSettings Settings(const fs::path& programDir, std::string server = kFtpIp) {
    return test::CordivoTestLanSettings(programDir, std::move(server));
}

class CordivoLanTest : public test::CordivoTestLanTest {
protected:
    // Cordivo in its own program directory with its settings file.
    int RunCordivo(const std::vector<std::string>& arguments) {
        fs::copy_file(CORDIVO_PROGRAM, programDir_.path() / "Cordivo",
                      fs::copy_options::overwrite_existing);
        EXPECT_TRUE(SaveSharedSettings(Settings(programDir_.path())));
        // A message box would hold the program: in mode 2 none may appear.
        const test::ProgramRun cordivo = test::RunOffscreen(
            programDir_.path() / "Cordivo", arguments, 60000, QProcess::ForwardedChannels);
        if (!cordivo.ended) {
            ADD_FAILURE() << "Cordivo did not end";
            return 0;
        }
        return cordivo.exitCode;
    }

    test::TempDir programDir_;
};

TEST_F(CordivoLanTest, ModeTwoUpdatesTheHandset) {
    const fs::path program = programDir_.path() / "new firmware.ipc";
    std::string body;
    for (int i = 0; i < 70000; ++i) {
        body += static_cast<char>((i * 7) & 0xFF);
    }
    std::ofstream(program, std::ios::binary) << body;

    EXPECT_EQ(RunCordivo({"2", kHandsetIp, program.string(), "IPCL_V2.ipc"}), 1);
    EXPECT_EQ(Read(TestLanDir() / "handset" / "received" / "IPCL_V2.ipc"), body)
        << "the handset holds the same bytes";
    EXPECT_NE(Read(TestLanDir() / "handset.log").find("logout"), std::string::npos);
}

TEST_F(CordivoLanTest, ModeTwoRefusedByTheHandsetFails) {
    const fs::path program = programDir_.path() / "bad.ipc";
    std::ofstream(program, std::ios::binary) << "not for this handset";
    EXPECT_EQ(RunCordivo({"2", kHandsetIp, program.string(), "reject_V3.ipc"}), -2);
    EXPECT_FALSE(fs::exists(TestLanDir() / "ftp" / "ipcl" / "reject_V3.ipc"))
        << "the abandoned send is removed from the server";
}

// The real LAN link thread to the handset, its results collected as a dialog would.
class LanLink : public test::LinkRun {
public:
    LanLink(const SharedSettings& settings, const fs::path& programDir)
        : test::LinkRun(programDir.string() + "/") {
        Start<CCommthread>(LanLinkConfigFrom(settings, kHandsetIp));
    }
    LinkResult Request(const LinkRequest& request) {
        return test::LinkRun::Request(request, 30000);
    }
};

TEST_F(CordivoLanTest, AnAbandonedReceiveIsCleanedUp) {
    LanLink link(Settings(programDir_.path()), programDir_.path());
    ASSERT_EQ(link.Request({LINK_CONNECT, 0, 0}), (LinkResult{RESULT_CONNECT, 1, 0}));
    TransferList& list = link.session.transfers;
    list.names[0] = "a.ini";
    list.paths[0] = (programDir_.path() / "a.ini").string();
    list.names[1] = "fail-body.ini";
    list.paths[1] = (programDir_.path() / "fail-body.ini").string();
    list.count = 2;

    EXPECT_EQ(link.Request({LINK_RECEIVE_FILES, 1, 0}), (LinkResult{RESULT_RECEIVE, 0, 0x0042}));
    EXPECT_FALSE(fs::exists(programDir_.path() / "a.ini")) << "the received file is deleted";
    EXPECT_FALSE(fs::exists(TestLanDir() / "ftp" / "ipcl" / "a.ini"))
        << "and removed from the server";
    EXPECT_FALSE(fs::exists(programDir_.path() / "fail-body.ini"));
    EXPECT_EQ(link.Request({LINK_DISCONNECT, 0, 0}), (LinkResult{RESULT_DISCONNECT, 1, 0}));
}

// The operation settings dialog: the operation data file and the handset's
// two melodies come through the FTP server, and "更新" sends the data file,
// both melodies and the end marker back the same way, in that order.
TEST_F(CordivoLanTest, OperationUpdateSendsTheMelodiesAndTheEndMarker) {
    const fs::path store = TestLanDir() / "handset";
    const std::string ipcl = "dat_ipcl_0123456789AB.ini";
    std::string tone1;
    for (int i = 0; i < 30720; ++i) {
        tone1 += static_cast<char>((i * 13) & 0xFF);
    }
    ASSERT_TRUE(ReplaceFileAtomically(store / ipcl, "[Etc]\r\nversion=5\r\nRingSound=0\r\n"
                                                    "MailSound=0\r\nRingSoundFile=\r\n"));
    ASSERT_TRUE(ReplaceFileAtomically(store / "tone1.mid", tone1));
    ASSERT_TRUE(ReplaceFileAtomically(store / "tone2.mid", "MThd tone2"));
    const std::size_t logStart = Read(TestLanDir() / "handset.log").size();

    LanLink link(Settings(programDir_.path()), programDir_.path());
    ASSERT_EQ(link.Request({LINK_CONNECT, 0, 0}), (LinkResult{RESULT_CONNECT, 1, 0}));
    const test::OperationUpdate update = test::UpdateOperationSettings(link, 120000);
    EXPECT_EQ(update.fetchedEntries,
              (std::vector<std::string>{Sjis("未選択"), "tone1.mid", "tone2.mid", "melody1.mid",
                                        "melody2.mid"}));
    EXPECT_EQ(update.messages, std::vector<std::string>{Sjis("データの更新に成功しました")});

    const fs::path received = store / "received";
    EXPECT_NE(Read(received / ipcl).find("RingSoundFile=tone1.mid\r\n"), std::string::npos);
    EXPECT_EQ(Read(received / "tone1.mid"), tone1);
    EXPECT_EQ(Read(received / "tone2.mid"), "MThd tone2");
    EXPECT_EQ(Read(received / "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ"), std::string(10, '\0'));
    // The handset checks each announced size against the body it got.
    std::vector<std::string> announced;
    std::istringstream log(Read(TestLanDir() / "handset.log").substr(logStart));
    for (std::string line; std::getline(log, line);) {
        if (line.rfind("announce ", 0) == 0) {
            announced.push_back(line.substr(9));
        }
    }
    EXPECT_EQ(announced,
              (std::vector<std::string>{ipcl + " " + std::to_string(Read(received / ipcl).size()),
                                        "tone1.mid 30720", "tone2.mid 10",
                                        "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ 10"}));
    EXPECT_EQ(link.Request({LINK_DISCONNECT, 0, 0}), (LinkResult{RESULT_DISCONNECT, 1, 0}));
}

TEST_F(CordivoLanTest, FtpServerDownFailsTheSend) {
    // The handset's own address runs no FTP server.
    LanLink link(Settings(programDir_.path(), kHandsetIp), programDir_.path());
    ASSERT_EQ(link.Request({LINK_CONNECT, 0, 0}), (LinkResult{RESULT_CONNECT, 1, 0}));
    std::ofstream(programDir_.path() / "v.ipc") << "program";
    TransferList& list = link.session.transfers;
    list.names[0] = "v.ipc";
    list.paths[0] = (programDir_.path() / "v.ipc").string();
    list.count = 1;
    EXPECT_EQ(link.Request({LINK_SEND_FILES, kKindProgram, 0}),
              (LinkResult{RESULT_SEND, 0, kErrorFtp}));
    EXPECT_EQ(link.Request({LINK_DISCONNECT, 0, 0}), (LinkResult{RESULT_DISCONNECT, 1, 0}));
}

} // namespace
} // namespace kit
