#pragma once

// Cordivo inside the private test LAN (tools/testlan/testlan.sh), beside the
// LAN handset simulator and an FTP server (python3-pyftpdlib on port 21, user
// "handset", password "secret-1", image folder "ipcl"): the LAN's folder, the
// wait until both are up, Cordivo's settings for that server, and a kit
// program run offscreen.

#include "common/platform/atomic_file.h"
#include "common/platform/exit_code.h"
#include "common/settings/shared_settings.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTcpSocket>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kit::test {

// The folder of the test LAN's logs and stores; empty outside the LAN.
inline std::filesystem::path TestLanDir() {
    const char* dir = std::getenv("TESTLAN_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path();
}

// Whether the FTP server at `ftpIp` takes connections and the handset
// simulator has logged "ready", within 10 seconds.
inline bool WaitForTestLan(const std::string& ftpIp) {
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QTcpSocket ftp;
        ftp.connectToHost(QString::fromStdString(ftpIp), 21);
        const bool ftpUp = ftp.waitForConnected(200);
        if (ftpUp && ReadWholeFile(TestLanDir() / "handset.log").value_or("").find("ready") !=
                         std::string::npos) {
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

// Cordivo's settings file in `programDirectory` (with its trailing separator)
// for the FTP server at `ftpServer`.
inline SharedSettings CordivoTestLanSettings(const std::filesystem::path& programDirectory,
                                             std::string ftpServer) {
    SharedSettings settings = InitialSharedSettings(SettingsProgram::Cordivo);
    LocateSettingsFileIn(settings, programDirectory);
    settings.serverAddress = std::move(ftpServer);
    settings.userName = "handset";
    settings.password = "secret-1";
    settings.imagePath = "ipcl";
    settings.comPort = 1;
    return settings;
}

struct ProgramRun {
    bool ended = false; // within the time given
    int exitCode = 0;
    std::string output; // its standard output unless `channels` forwarded it
};

// Runs `program` with the offscreen platform: no window can show, and a
// message box holds the program until the time is up.
inline ProgramRun RunOffscreen(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments, int timeoutMs,
                               QProcess::ProcessChannelMode channels) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(channels);
    QStringList list;
    for (const auto& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    process.start(QString::fromStdU16String(program.u16string()), list);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {true, SignedExitCode(process.exitCode()),
            process.readAllStandardOutput().toStdString()};
}

} // namespace kit::test
