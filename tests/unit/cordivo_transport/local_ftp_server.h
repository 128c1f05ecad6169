#pragma once

// A real FTP server (Debian's python3-pyftpdlib) on a free loopback port, with
// one user and a scratch root folder, for as long as the object lives. Any
// 127.x.y.z address may be given to listen on; 127.0.0.1 by default.

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <filesystem>
#include <string>

namespace kit::test {

class LocalFtpServer {
public:
    static constexpr const char* kUser = "handset";
    static constexpr const char* kPassword = "pa ss#1";

    explicit LocalFtpServer(std::filesystem::path root,
                            const QHostAddress& host = QHostAddress(QHostAddress::LocalHost))
        : root_(std::move(root)) {
        {
            QTcpServer probe; // a free port, released again for the server
            probe.listen(host, 0);
            port_ = probe.serverPort();
        }
        const QString python = std::filesystem::exists("/usr/bin/python3")
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        process_.start(python, {QStringLiteral("-m"), QStringLiteral("pyftpdlib"),
                                QStringLiteral("-i"), host.toString(), QStringLiteral("-p"),
                                QString::number(port_), QStringLiteral("-w"), QStringLiteral("-d"),
                                QString::fromStdString(root_.string()), QStringLiteral("-u"),
                                QString::fromUtf8(kUser), QStringLiteral("-P"),
                                QString::fromUtf8(kPassword)});
        for (int i = 0; i < 100 && process_.state() != QProcess::NotRunning; ++i) {
            QTcpSocket socket;
            socket.connectToHost(host, static_cast<quint16>(port_));
            if (socket.waitForConnected(100)) {
                ready_ = true;
                return;
            }
            QThread::msleep(50);
        }
    }
    ~LocalFtpServer() {
        process_.kill();
        process_.waitForFinished(3000);
    }

    bool ready() const { return ready_; }
    int port() const { return port_; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    QProcess process_;
    int port_ = 0;
    bool ready_ = false;
};

} // namespace kit::test
