// Cordivo in modes 3 and 4 against the LAN handset simulator and a real FTP
// server, inside the private test LAN. The simulator's store is the handset's
// file system: what it serves on a fetch and, below "received/", what it got.

#include "common/platform/atomic_file.h"
#include "common/platform/path_text.h"
#include "cordivo/forms/save_update_form.h"
#include "tests/support/cordivo_test_lan_test.h"
#include "tests/support/temp_dir.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/types.h>
#include <unistd.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

const char* const kFtpIp = LAN_FTP_IP;
const char* const kHandsetIp = LAN_HANDSET_IP;
const std::string kHandsetId = "0123456789AB"; // the simulator's identifier
const std::string kSourceId = "00A0DE012345";  // the handset a saved folder came from

using test::TestLanDir;

fs::path Store() {
    return TestLanDir() / "handset";
}

std::string Read(const fs::path& path) {
    return ReadWholeFile(path).value_or("<missing>");
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes that no text conversion leaves alone.
std::string Binary(std::size_t size, int seed) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        bytes += static_cast<char>((i * 31 + static_cast<std::size_t>(seed)) & 0xFF);
    }
    return bytes;
}

// A wireless data file: 20 profiles tagged `profiles`, the other keys given.
std::string WirelessFile(const std::string& version, const std::string& profiles,
                         const std::string& rate, const std::string& firstChannel,
                         const std::string& port) {
    std::string text = "[Wireless]\r\nversion=" + version + "\r\n";
    for (int n = 0; n < 20; ++n) {
        const std::string p = "wireless[" + std::to_string(n) + "].";
        text += p + "ssid=" + profiles + "-ssid-" + std::to_string(n) + "\r\n";
        text += p + "security_mode=1\r\n" + p + "passkey=" + profiles + "0123\r\n";
        text += p + "dhcp=0\r\n";
        for (int i = 0; i < 4; ++i) {
            text += p + "IPAddress[" + std::to_string(i) + "]=" + std::to_string(10 + n) + "\r\n";
        }
    }
    text += "wireless.DatRate=" + rate + "\r\n";
    for (int i = 0; i < 14; ++i) {
        text += "wireless.ScanChannel[" + std::to_string(i) + "]=" + (i == 0 ? firstChannel : "0") +
                "\r\n";
    }
    return text + "wireless.WirelessPort=" + port + "\r\n";
}

// A mail data file: the account of `account`, the servers of `servers`.
std::string MailFile(const std::string& account, const std::string& servers) {
    return "[Mail]\r\nversion=" + servers + "-v\r\nUserName=" + account +
           "\r\nMailAddr=" + account + "@example.jp\r\nReply=\r\nPOPServer=pop." + servers +
           ".jp\r\nSMTPServer=smtp." + servers + ".jp\r\nPOPbeforeSMTP=1\r\nPOPAccount=" + account +
           "\r\nPOPPassword=" + account +
           "-pw\r\nPOPPort=" + (servers == "saved" ? "1110" : "110") +
           "\r\nSMTPPort=25\r\nStoreCopy=0\r\n"
           "SignatureIns=1\r\nSignature=" +
           account + "\r\nQuote=1\r\nCheckInterval=" + (servers == "saved" ? "30" : "10") +
           "\r\nCheckInterval_fg=1\r\n";
}

std::string DataFile(const char* stem, const std::string& identifier) {
    return std::string("dat_") + stem + "_" + identifier + ".ini";
}

class CordivoSaveUpdateTest : public test::CordivoTestLanTest {
protected:
    void SetUp() override {
        CordivoTestLanTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        fs::remove_all(Store() / "received");
        fs::create_directories(Store() / "received");
        // The handset's own files and the two melodies it announces.
        Write(Store() / DataFile("wireless", kHandsetId),
              WirelessFile("own-v", "own", "1", "1", "5000"));
        Write(Store() / DataFile("mail", kHandsetId), MailFile("own", "own"));
        Write(Store() / DataFile("ipcl", kHandsetId), "[Etc]\r\nRingVol=3\r\n");
        Write(Store() / DataFile("sys", kHandsetId), Binary(3000, 1));
        Write(Store() / DataFile("tel", kHandsetId), "[Tel]\r\nversion=1\r\n");
        Write(Store() / "ring1.mid", Binary(30720, 2));
        Write(Store() / "ring2.midi", Binary(100, 3));
        handsetLogStart_ = Read(TestLanDir() / "handset.log").size();
    }

    int RunCordivo(const std::vector<std::string>& arguments) {
        return Run(CORDIVO_PROGRAM, arguments, nullptr);
    }

    // A program of the kit copied into the test's program directory, with the
    // settings file there (a program finds both beside its own executable).
    int Run(const fs::path& program, const std::vector<std::string>& arguments,
            std::string* output) {
        const fs::path copy = program_.path() / program.filename();
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
        EXPECT_TRUE(SaveSharedSettings(test::CordivoTestLanSettings(program_.path(), kFtpIp)));
        // A message box would hold the program: in modes 3 and 4 none may appear.
        const test::ProgramRun run = test::RunOffscreen(
            copy, arguments, 180000,
            output != nullptr ? QProcess::ForwardedErrorChannel : QProcess::ForwardedChannels);
        if (!run.ended) {
            ADD_FAILURE() << program.filename() << " did not end";
            return 0;
        }
        if (output != nullptr) {
            *output = run.output;
        }
        return run.exitCode;
    }

    // The names the handset was sent, in order, since the test began.
    std::vector<std::string> Announced() const {
        std::vector<std::string> names;
        std::istringstream log(Read(TestLanDir() / "handset.log").substr(handsetLogStart_));
        for (std::string line; std::getline(log, line);) {
            if (line.rfind("announce ", 0) == 0) {
                names.push_back(line.substr(9, line.rfind(' ') - 9));
            }
        }
        return names;
    }

    // "ユーザー" in UTF-8 is also CP932 text for another folder: a path that
    // went through CP932 would land beside the kit.
    test::TempDir program_{"ユーザー"};
    std::size_t handsetLogStart_ = 0;
};

TEST_F(CordivoSaveUpdateTest, ModeThreeSavesTheFiveFilesAndTheMelodies) {
    // The caller knows the handset by its MAC; the login names its folder.
    ASSERT_EQ(RunCordivo({"3", kHandsetIp, "0080451200c3"}), 1);
    const fs::path saved = program_.path() / ("IPCL" + kHandsetId);
    for (const char* stem : {"wireless", "mail", "ipcl", "sys", "tel"}) {
        EXPECT_EQ(Read(saved / DataFile(stem, kHandsetId)),
                  Read(Store() / DataFile(stem, kHandsetId)))
            << stem;
    }
    EXPECT_EQ(Read(saved / "ring1.mid"), Binary(30720, 2));
    EXPECT_EQ(Read(saved / "ring2.midi"), Binary(100, 3));
    EXPECT_EQ(std::distance(fs::directory_iterator(saved), {}), 7) << "nothing else";
    EXPECT_TRUE(Announced().empty()) << "a save sends nothing";
    EXPECT_EQ(program_.MadeOutside(), std::vector<fs::path>{});
}

// Cordivo killed in the middle of a save (after the first data files, before
// the melodies) runs no clean-up: the earlier save is still whole and still
// passes the folder check; the next save replaces it and leaves nothing else.
TEST_F(CordivoSaveUpdateTest, ModeThreeKilledInTheMiddleLeavesTheEarlierSaveWhole) {
    const fs::path saved = program_.path() / ("IPCL" + kHandsetId);
    for (const char* stem : {"wireless", "mail", "ipcl", "sys", "tel"}) {
        Write(saved / DataFile(stem, kHandsetId), std::string("earlier ") + stem);
    }
    Write(saved / "old.mid", "an earlier melody");
    const auto earlier = CheckSavedFolder(saved).setup;
    ASSERT_TRUE(earlier);

    const fs::path cordivo = program_.path() / "Cordivo";
    fs::copy_file(CORDIVO_PROGRAM, cordivo, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(SaveSharedSettings(test::CordivoTestLanSettings(program_.path(), kFtpIp)));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(
        QString::fromStdU16String(cordivo.u16string()),
        {QStringLiteral("3"), QString::fromLatin1(kHandsetIp), QStringLiteral("0080451200c3")});
    const fs::path secondFile =
        program_.path() / ("IPCL" + kHandsetId + ".partial") / DataFile("mail", kHandsetId);
    QDeadlineTimer deadline(60000);
    while (!fs::exists(secondFile) && !deadline.hasExpired() &&
           process.state() != QProcess::NotRunning) {
        QThread::msleep(20);
    }
    ASSERT_TRUE(fs::exists(secondFile)) << "the save had begun";
    process.kill();
    process.waitForFinished();

    EXPECT_EQ(CheckSavedFolder(saved).setup, earlier);
    for (const char* stem : {"wireless", "mail", "ipcl", "sys", "tel"}) {
        EXPECT_EQ(Read(saved / DataFile(stem, kHandsetId)), std::string("earlier ") + stem);
    }
    EXPECT_EQ(Read(saved / "old.mid"), "an earlier melody");

    ASSERT_EQ(RunCordivo({"3", kHandsetIp, "0080451200c3"}), 1);
    EXPECT_EQ(Read(saved / DataFile("sys", kHandsetId)),
              Read(Store() / DataFile("sys", kHandsetId)));
    EXPECT_FALSE(fs::exists(saved / "old.mid"));
    std::vector<std::string> saves;
    for (const auto& entry : fs::directory_iterator(program_.path())) {
        if (entry.path().filename().string().starts_with("IPCL")) {
            saves.push_back(entry.path().filename().string());
        }
    }
    EXPECT_EQ(saves, std::vector<std::string>{"IPCL" + kHandsetId}) << "no partial save is left";
}

TEST_F(CordivoSaveUpdateTest, ModeFourSendsTheMergedSetUp) {
    const fs::path saved = program_.path() / "saved" / ("IPCL" + kSourceId);
    Write(saved / DataFile("wireless", kSourceId),
          WirelessFile("saved-v", "saved", "4", "11", "6000"));
    Write(saved / DataFile("mail", kSourceId), MailFile("saved", "saved"));
    Write(saved / DataFile("ipcl", kSourceId), "[Etc]\r\nRingVol=5\r\n");
    Write(saved / DataFile("sys", kSourceId), Binary(5000, 7));
    Write(saved / DataFile("tel", kSourceId), "[Tel]\r\nversion=2\r\nLocalBook[0].Flag=2\r\n");
    Write(saved / "a.mid", Binary(30720, 8));
    Write(saved / "b.MIDI", Binary(2000, 9));

    ASSERT_EQ(RunCordivo({"4", kHandsetIp, PathToUtf8(saved / DataFile("sys", kSourceId))}), 1);
    const fs::path received = Store() / "received";
    // The handset keeps its 20 profiles and its mail account; data rate,
    // channels, port and the mail servers come from the saved set-up.
    EXPECT_EQ(Read(received / DataFile("wireless", kSourceId)),
              WirelessFile("saved-v", "own", "4", "11", "6000"));
    EXPECT_EQ(Read(received / DataFile("mail", kSourceId)),
              "[Mail]\r\nversion=saved-v\r\nUserName=own\r\nMailAddr=own@example.jp\r\nReply=\r\n"
              "POPServer=pop.saved.jp\r\nSMTPServer=smtp.saved.jp\r\nPOPbeforeSMTP=1\r\n"
              "POPAccount=own\r\nPOPPassword=own-pw\r\nPOPPort=1110\r\nSMTPPort=25\r\n"
              "StoreCopy=0\r\nSignatureIns=1\r\nSignature=own\r\nQuote=1\r\nCheckInterval=30\r\n"
              "CheckInterval_fg=1\r\n");
    for (const char* stem : {"ipcl", "sys", "tel"}) {
        EXPECT_EQ(Read(received / DataFile(stem, kSourceId)),
                  Read(saved / DataFile(stem, kSourceId)))
            << stem;
    }
    EXPECT_EQ(Read(received / "a.mid"), Binary(30720, 8));
    EXPECT_EQ(Read(received / "b.MIDI"), Binary(2000, 9));
    EXPECT_EQ(Read(received / "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ"), std::string(10, '\0'));
    EXPECT_EQ(Announced(),
              (std::vector<std::string>{DataFile("wireless", kSourceId),
                                        DataFile("mail", kSourceId), DataFile("ipcl", kSourceId),
                                        DataFile("sys", kSourceId), DataFile("tel", kSourceId),
                                        "a.mid", "b.MIDI", "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ"}));
    EXPECT_EQ(Read(saved / DataFile("wireless", kSourceId)),
              WirelessFile("saved-v", "saved", "4", "11", "6000"))
        << "the saved set-up is not touched";
    EXPECT_EQ(program_.MadeOutside(), std::vector<fs::path>{});
}

TEST_F(CordivoSaveUpdateTest, ModeFourRefusesAFolderThatIsNoSave) {
    const fs::path notSaved = program_.path() / "IPCL00A0DE01234G";
    Write(notSaved / "dat_sys_00A0DE01234G.ini", "x");
    EXPECT_EQ(RunCordivo({"4", kHandsetIp, PathToUtf8(notSaved / "dat_sys_00A0DE01234G.ini")}), -2);
    EXPECT_TRUE(Announced().empty());
    EXPECT_NE(Read(TestLanDir() / "handset.log").substr(handsetLogStart_).find("logout"),
              std::string::npos)
        << "the run still logs out";
}

} // namespace
} // namespace kit

namespace kit {
namespace {

// The options page's save batch from the command line over a handset and a
// newer-family access point: the handset goes through Cordivo first, then the
// access point's settings go into its save file.
TEST_F(CordivoSaveUpdateTest, SkyvaneCliSavesTheHandsetFirstThenTheAccessPoint) {
    fs::copy_file(CORDIVO_PROGRAM, program_.path() / "Cordivo");
    fs::copy_file(SKYVANE_DLF, program_.path() / "Skyvane.dlf");
    std::string output;
    EXPECT_EQ(Run(SKYVANE_CLI_PROGRAM,
                  {"options", "save", "--select", std::string(LAN_AP2_IP) + "," + kHandsetIp},
                  &output),
              0);
    EXPECT_EQ(output, std::string(kHandsetIp) + " IPCL OK\n" + LAN_AP2_IP + " AP2 OK\n");
    const fs::path saved = program_.path() / ("IPCL" + kHandsetId);
    EXPECT_EQ(Read(saved / DataFile("sys", kHandsetId)),
              Read(Store() / DataFile("sys", kHandsetId)));
    const std::string listing = Read(program_.path() / "AP200080451200b1.txt");
    EXPECT_NE(listing.find("config wlan 1"), std::string::npos) << listing;
}

// The process that runs `program` (a kit program copied into a test's own
// folder), if one does.
std::optional<pid_t> RunningProgram(const fs::path& program) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        if (fs::read_symlink(entry.path() / "exe", error) == program) {
            return static_cast<pid_t>(std::stol(entry.path().filename().string()));
        }
    }
    return std::nullopt;
}

// Ctrl-C in the terminal while the handset's Cordivo saves: the interrupt
// reaches the command's process group, Cordivo (in a group of its own) ends
// its save, and the batch stops before the access point.
TEST_F(CordivoSaveUpdateTest, CtrlCOnSkyvaneCliLetsTheRunningCordivoEndItsSave) {
    const fs::path cordivo = program_.path() / "Cordivo";
    const fs::path cli = program_.path() / "skyvane-cli";
    fs::copy_file(CORDIVO_PROGRAM, cordivo);
    fs::copy_file(SKYVANE_DLF, program_.path() / "Skyvane.dlf");
    fs::copy_file(SKYVANE_CLI_PROGRAM, cli);
    ASSERT_TRUE(SaveSharedSettings(test::CordivoTestLanSettings(program_.path(), kFtpIp)));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // A foreground job of a shell: a process group that gets the terminal's Ctrl-C.
    process.setChildProcessModifier([] { setpgid(0, 0); });
    process.start(QString::fromStdString(cli.string()),
                  {QStringLiteral("options"), QStringLiteral("save"), QStringLiteral("--select"),
                   QString::fromStdString(std::string(LAN_AP2_IP) + "," + kHandsetIp)});
    ASSERT_TRUE(process.waitForStarted());
    QDeadlineTimer deadline(30000);
    while (!RunningProgram(cordivo) && !deadline.hasExpired()) {
        QThread::msleep(5);
    }
    ASSERT_TRUE(RunningProgram(cordivo)) << "Cordivo never started";
    ASSERT_EQ(::kill(-static_cast<pid_t>(process.processId()), SIGINT), 0);
    ASSERT_TRUE(process.waitForFinished(180000));

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(),
              std::string(kHandsetIp) + " IPCL OK\n" + LAN_AP2_IP + " AP2 -\n");
    const std::string errors = process.readAllStandardError().toStdString();
    EXPECT_NE(errors.find("\n118 "), std::string::npos) << errors;
    const fs::path saved = program_.path() / ("IPCL" + kHandsetId);
    EXPECT_TRUE(Read(saved / DataFile("sys", kHandsetId)) ==
                Read(Store() / DataFile("sys", kHandsetId)))
        << "Cordivo ended its save";
    EXPECT_TRUE(Read(saved / "ring2.midi") == Read(Store() / "ring2.midi"));
    EXPECT_FALSE(fs::exists(program_.path() / "AP200080451200b1.txt"))
        << "the access point was not reached";
}

} // namespace
} // namespace kit
