// The FTP steps against a real FTP server on loopback: each step's outcome,
// the directory change, the delete before an upload and a download that only
// replaces the local file once it is complete.

#include "common/platform/atomic_file.h"
#include "cordivo/transport/ftp_client.h"
#include "local_ftp_server.h"
#include "tests/support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF and NUL bytes unchanged.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The placeholder makes a missing file compare unequal to any expected content.
std::string Read(const fs::path& path) {
    return ReadWholeFile(path).value_or("<missing>");
}

class FtpClientTest : public ::testing::Test {
protected:
    // Server-side files live under the ipcl folder. If the helper server did not start, the test
    // is skipped rather than failed.
    void SetUp() override {
        fs::create_directories(serverRoot_.path() / "ipcl");
        server_ = std::make_unique<test::LocalFtpServer>(serverRoot_.path());
        if (!server_->ready()) {
            GTEST_SKIP() << "no FTP server: python3-pyftpdlib is not installed";
        }
    }

    FtpServer Server(std::string directory = "ipcl") const {
        FtpServer server;
        server.address = "127.0.0.1";
        server.port = server_->port();
        server.userName = test::LocalFtpServer::kUser;
        server.password = test::LocalFtpServer::kPassword;
        server.directory = std::move(directory);
        // A short connect timeout keeps the "server down" case quick.
        server.connectTimeout = std::chrono::seconds(3);
        return server;
    }
    fs::path OnServer(const std::string& name) const { return serverRoot_.path() / "ipcl" / name; }

    test::TempDir serverRoot_;
    test::TempDir local_;
    std::unique_ptr<test::LocalFtpServer> server_;
};

TEST_F(FtpClientTest, DownloadReplacesTheLocalFileWhenComplete) {
    // NUL, CR LF and 0xFF bytes show whether the transfer is byte-exact. The length is given
    // explicitly because of the leading NUL.
    const std::string body("\x00\x01binary\r\n\xFF body", 16);
    Write(OnServer("dat_wireless_A.ini"), body);
    Write(local_.path() / "dat.ini", "old content");

    EXPECT_TRUE(FtpClient(Server()).Download("dat_wireless_A.ini", local_.path() / "dat.ini"));
    EXPECT_EQ(Read(local_.path() / "dat.ini"), body);
    // One entry, so the download's temporary file was renamed or removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(local_.path()), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(FtpClientTest, FailedDownloadLeavesTheOldFile) {
    Write(local_.path() / "dat.ini", "old content");
    struct Case {
        const char* name;
        FtpServer server;
        const char* file;
    };
    FtpServer wrongPassword = Server();
    wrongPassword.password = "wrong";
    FtpServer down = Server();
    // Port 1 on loopback has no listener, so the connect fails.
    down.port = 1; // nothing listens there
    const Case cases[] = {
        {"missing on the server", Server(), "missing.ini"},
        {"directory change fails", Server("no-such-dir"), "dat.ini"},
        {"login refused", wrongPassword, "dat.ini"},
        {"server down", down, "dat.ini"},
        {"no server configured", FtpServer{}, "dat.ini"},
        {"a name that would start another command", Server(), "a\r\nDELE b"},
    };
    // The server's dat.ini exists, so the directory, login, down and unconfigured cases fail only
    // from their own fault.
    Write(OnServer("dat.ini"), "new");
    for (const auto& c : cases) {
        EXPECT_FALSE(FtpClient(c.server).Download(c.file, local_.path() / "dat.ini")) << c.name;
        EXPECT_EQ(Read(local_.path() / "dat.ini"), "old content") << c.name;
        // No leftover partial download next to the target.
        EXPECT_FALSE(fs::exists(local_.path() / "dat.ini.download")) << c.name;
    }
}

TEST_F(FtpClientTest, UploadReplacesOrCreatesTheServerFile) {
    Write(local_.path() / "v2.ipc", std::string("\x7F"
                                                "ELF program",
                                                12));
    Write(OnServer("v2.ipc"), "an older, longer program body");

    EXPECT_TRUE(FtpClient(Server()).Upload("v2.ipc", local_.path() / "v2.ipc")) << "replaces";
    // The 12-byte result shows the longer old body's tail is gone.
    EXPECT_EQ(Read(OnServer("v2.ipc")), std::string("\x7F"
                                                    "ELF program",
                                                    12));
    EXPECT_TRUE(FtpClient(Server()).Upload("new.ipc", local_.path() / "v2.ipc"))
        << "the failed delete of a missing file is ignored";
    EXPECT_EQ(Read(OnServer("new.ipc")), Read(OnServer("v2.ipc")));
}

TEST_F(FtpClientTest, EmptyImagePathStaysInTheLoginDirectory) {
    Write(local_.path() / "f.ini", "x");
    EXPECT_TRUE(FtpClient(Server("")).Upload("f.ini", local_.path() / "f.ini"));
    // With an empty directory the file lands in the server root.
    EXPECT_EQ(Read(serverRoot_.path() / "f.ini"), "x");
    EXPECT_TRUE(FtpClient(Server("/ipcl")).Upload("g.ini", local_.path() / "f.ini"))
        << "an absolute image path";
    EXPECT_EQ(Read(OnServer("g.ini")), "x");
}

TEST_F(FtpClientTest, UploadFailures) {
    Write(local_.path() / "f.ini", "x");
    EXPECT_FALSE(FtpClient(Server()).Upload("f.ini", local_.path() / "missing.ini"));
    EXPECT_FALSE(FtpClient(Server("no-such-dir")).Upload("f.ini", local_.path() / "f.ini"));
    // Neither failed upload created the file on the server.
    EXPECT_FALSE(fs::exists(OnServer("f.ini")));
}

// The settings read "010" as ten, and so does the login datagram that sends
// the handset to the same server; the PC must not take it for octal eight.
TEST_F(FtpClientTest, LeadingZerosInTheServerAddressAreDecimal) {
    test::LocalFtpServer tenth(serverRoot_.path(), QHostAddress(QStringLiteral("127.0.0.10")));
    ASSERT_TRUE(tenth.ready());
    FtpServer server = Server();
    server.address = "127.000.000.010";
    server.port = tenth.port();
    Write(local_.path() / "f.ini", "x");
    EXPECT_TRUE(FtpClient(server).Upload("f.ini", local_.path() / "f.ini"));
    EXPECT_EQ(Read(OnServer("f.ini")), "x");
}

TEST_F(FtpClientTest, RemoveDeletesAndReportsAMissingFile) {
    Write(OnServer("gone.ini"), "x");
    EXPECT_TRUE(FtpClient(Server()).Remove("gone.ini"));
    EXPECT_FALSE(fs::exists(OnServer("gone.ini")));
    // Deleting a file that is already gone reports false.
    EXPECT_FALSE(FtpClient(Server()).Remove("gone.ini"));
}

} // namespace
} // namespace kit
