// Wall time of Cordivo's mode 3 (save) and mode 4 (write a saved folder back)
// against the time their transfers take on the LAN link alone, run against the
// LAN handset simulator and a real FTP server inside the test LAN (run.sh).
// The transfers are dominated by the link's mandated 3-second wait per file;
// the difference to the wall time is what the program adds: start-up, login,
// the dialog, the folder check and merge, logout and shutdown.
//
//   cordivo_save_update_bench CORDIVO HANDSET_IP FTP_IP [ROUNDS]

#include "cordivo/forms/save_update_form.h"
#include "cordivo/transport/comm_thread.h"
#include "tests/support/cordivo_test_lan.h"
#include "tests/support/link_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace kit;

constexpr double kWaitPerFile = 3.0; // the LAN link's wait after each file body

SharedSettings Settings(const fs::path& programDir, const std::string& ftp) {
    return test::CordivoTestLanSettings(programDir, ftp);
}

// The real LAN link thread; Request() waits for the result and times it.
class Link {
public:
    Link(const SharedSettings& settings, const fs::path& programDir, const std::string& handset)
        : run_(programDir.string() + "/") {
        run_.Start<CCommthread>(LanLinkConfigFrom(settings, handset));
    }

    // Seconds until the result; negative when it failed.
    double Request(const LinkRequest& request) {
        QElapsedTimer timer;
        timer.start();
        const LinkResult result = run_.Request(request, 300000);
        const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
        return result.ok == 1 ? seconds : -1;
    }
    LinkSession& session() { return run_.session; }

private:
    test::LinkRun run_;
};

// Seconds of one Cordivo run; negative when it failed.
double RunCordivo(const fs::path& program, const std::vector<std::string>& arguments) {
    QElapsedTimer timer;
    timer.start();
    const test::ProgramRun cordivo =
        test::RunOffscreen(program, arguments, 300000, QProcess::SeparateChannels);
    if (!cordivo.ended || cordivo.exitCode != 1) {
        return -1;
    }
    return static_cast<double>(timer.elapsed()) / 1000.0;
}

void Write(const fs::path& path, std::size_t size, char fill) {
    std::ofstream(path, std::ios::binary) << std::string(size, fill);
}

// The handset's files at sizes a handset in use has.
void FillHandsetStore(const fs::path& store, const std::string& id) {
    std::string wireless = "[Wireless]\r\nversion=1\r\n";
    for (int n = 0; n < 20; ++n) {
        wireless += "wireless[" + std::to_string(n) + "].ssid=ssid" + std::to_string(n) + "\r\n";
    }
    wireless += "wireless.DatRate=1\r\nwireless.WirelessPort=5000\r\n";
    std::ofstream(store / ("dat_wireless_" + id + ".ini"), std::ios::binary) << wireless;
    std::ofstream(store / ("dat_mail_" + id + ".ini"), std::ios::binary)
        << "[Mail]\r\nUserName=user\r\nPOPServer=pop.example.jp\r\n";
    Write(store / ("dat_ipcl_" + id + ".ini"), 600, 'e');
    Write(store / ("dat_sys_" + id + ".ini"), 4000, 's');
    Write(store / ("dat_tel_" + id + ".ini"), 60000, 't');
    Write(store / "ring1.mid", 30720, 'm');
    Write(store / "ring2.mid", 20000, 'n');
}

void Print(const char* what, double wall, double transfers, int files) {
    std::printf("%s: wall %.1f s, transfers %.1f s (%d files, %.0f s of them the link's "
                "3-second waits), program overhead %.1f s (%.0f %% of the wall time)\n",
                what, wall, transfers, files, files * kWaitPerFile, wall - transfers,
                100.0 * (wall - transfers) / wall);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* lan = std::getenv("TESTLAN_DIR");
    if (argc < 4 || lan == nullptr || std::getenv("TESTLAN_PC_NS") == nullptr) {
        std::fprintf(stderr, "usage (inside the test LAN, see run.sh): "
                             "cordivo_save_update_bench CORDIVO HANDSET_IP FTP_IP [ROUNDS]\n");
        return 2;
    }
    const fs::path cordivo = argv[1];
    const std::string handset = argv[2];
    const std::string ftp = argv[3];
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    const fs::path lanDir = lan;
    if (!test::WaitForTestLan(ftp)) {
        std::fprintf(stderr, "the handset simulator or the FTP server did not come up\n");
        return 1;
    }
    const std::string id = "0123456789AB"; // the simulator's identifier
    FillHandsetStore(lanDir / "handset", id);

    // Cordivo's program directory, and another one for the link thread alone.
    const fs::path programDir = lanDir / "kit";
    const fs::path linkDir = lanDir / "link";
    fs::create_directories(programDir);
    fs::create_directories(linkDir / "DATA");
    fs::copy_file(cordivo, programDir / "Cordivo", fs::copy_options::overwrite_existing);
    SaveSharedSettings(Settings(programDir, ftp));
    const fs::path savedFile = programDir / ("IPCL" + id) / ("dat_sys_" + id + ".ini");

    for (int round = 0; round < rounds; ++round) {
        const double mode3 = RunCordivo(programDir / "Cordivo", {"3", handset, "0080451200d1"});

        // The link alone, on the same files; it ends before mode 4 needs its port.
        double save = -1, fetch = -1, send = -1;
        int savedFiles = 0, sentFiles = 0;
        {
            Link link(Settings(linkDir, ftp), linkDir, handset);
            if (mode3 < 0 || link.Request({LINK_CONNECT, 0, 0}) < 0) {
                std::fprintf(stderr, "mode 3 or the link's login failed\n");
                return 1;
            }
            LinkSession& session = link.session();
            fs::create_directories(session.folders.handsetFolder);
            PutTransferEntries(session.transfers,
                               *SaveTransfers(session.folders.handsetFolder, id));
            save = link.Request({LINK_RECEIVE_FILES, kKindHandsetData, 0});
            savedFiles = static_cast<int>(session.transfers.count);

            const std::vector<TransferEntry> fetched{
                {"dat_wireless_" + id + ".ini",
                 session.folders.dataFolder / ("dat_wireless_" + id + ".ini")},
                {"dat_mail_" + id + ".ini",
                 session.folders.dataFolder / ("dat_mail_" + id + ".ini")}};
            PutTransferEntries(session.transfers, fetched);
            fetch = link.Request({LINK_RECEIVE_FILES, 1, 0});
            const auto setup = CheckSavedFolder(savedFile.parent_path()).setup;
            if (!setup || save < 0 || fetch < 0) {
                std::fprintf(stderr, "the link's save or fetch failed\n");
                return 1;
            }
            const auto marker = session.folders.programFolder / "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ";
            Write(marker, 10, '\0');
            const auto sent = UpdateSendTransfers(*setup, fetched, marker);
            PutTransferEntries(session.transfers, sent);
            send = link.Request({LINK_SEND_FILES, 1, 0});
            sentFiles = static_cast<int>(sent.size());
            link.Request({LINK_DISCONNECT, 0, 0});
        }
        const double mode4 = RunCordivo(programDir / "Cordivo", {"4", handset, savedFile.string()});
        if (send < 0 || mode4 < 0) {
            std::fprintf(stderr, "the link's send (%.1f) or mode 4 (%.1f) failed\n", send, mode4);
            return 1;
        }
        std::printf("round %d\n", round + 1);
        Print("  mode 3 (save)  ", mode3, save, savedFiles);
        Print("  mode 4 (update)", mode4, fetch + send, 2 + sentFiles);
    }
    return 0;
}
