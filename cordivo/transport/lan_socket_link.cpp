/*
 * Binds one UDP socket when constructed and keeps any bind failure as text. Each command goes out
 * as a single datagram to the handset address, which is resolved on first use. Every incoming
 * datagram that decodes is handed to the delivery callback. FTP steps go straight to the FtpClient
 * built from the same config. Pauses and local file removals block the calling thread. SendCommand
 * checks socketError_ before doing anything else, so a failed bind turns every send into a
 * failure.
 */
#include "cordivo/transport/lan_socket_link.h"

#include "common/qt/qt_text.h"

#include <QHostInfo>
#include <QThread>
#include <filesystem>
#include <system_error>

namespace kit {

LanSocketLink::LanSocketLink(LanLinkConfig config, MessageHandler deliver)
    : config_(std::move(config)), deliver_(std::move(deliver)), ftp_(config_.ftp) {
    if (config_.localPort < 1 || config_.localPort > 65535 ||
        !socket_.bind(QHostAddress::AnyIPv4, static_cast<quint16>(config_.localPort))) {
        socketError_ = ToCp932(socket_.errorString());
        // For a port outside 1..65535 no bind is tried, so the port number becomes the message:
        // localPort 70000 gives "port 70000". The same message is used when Qt gives no error
        // text.
        if (socketError_.empty() || config_.localPort < 1 || config_.localPort > 65535) {
            socketError_ = "port " + std::to_string(config_.localPort);
        }
        return;
    }
    // Only a bound socket is connected to readyRead; an unbound one never delivers anything.
    QObject::connect(&socket_, &QUdpSocket::readyRead, this, &LanSocketLink::ReadDatagrams);
}

// The handset address is resolved once, at the first send; a name that does
// not resolve makes the send fail.
std::optional<QHostAddress> LanSocketLink::HandsetHost() {
    if (handsetHost_) {
        return handsetHost_;
    }
    const QString text = ToQString(config_.handsetAddress);
    QHostAddress address;
    // A dotted address parses directly. Anything else goes through a blocking name lookup, and its
    // first IPv4 result is taken while IPv6 results are skipped.
    if (!address.setAddress(text)) {
        const QHostInfo info = QHostInfo::fromName(text);
        for (const QHostAddress& found : info.addresses()) {
            if (found.protocol() == QAbstractSocket::IPv4Protocol) {
                address = found;
                break;
            }
        }
    }
    if (address.isNull()) {
        return std::nullopt;
    }
    // Only a successful resolution is cached, so a name that failed is looked up again at the next
    // send.
    handsetHost_ = address;
    return handsetHost_;
}

bool LanSocketLink::SendCommand(const LinkCommand& command) {
    if (!socketError_.empty() || config_.handsetPort < 1 || config_.handsetPort > 65535) {
        return false;
    }
    const std::string datagram = EncodeLanCommand(command, config_.login);
    const std::optional<QHostAddress> host = HandsetHost();
    if (datagram.empty() || !host) {
        return false;
    }
    const qint64 sent = socket_.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()),
                                              *host, static_cast<quint16>(config_.handsetPort));
    // A partial write counts as failure, just like the -1 of a write error.
    return sent == static_cast<qint64>(datagram.size());
}

void LanSocketLink::ReadDatagrams() {
    char buffer[kLanDatagramMax];
    while (socket_.hasPendingDatagrams()) {
        // A longer datagram is cut to the record size, as the handset's
        // records never exceed it.
        const qint64 read = socket_.readDatagram(buffer, sizeof buffer);
        // A negative count means the read failed, and nothing is delivered for it.
        if (read < 0) {
            continue;
        }
        if (auto message =
                DecodeLanDatagram(std::string_view(buffer, static_cast<std::size_t>(read)))) {
            deliver_(*message);
        }
    }
}

bool LanSocketLink::FtpTransfer(FtpDirection direction, const std::string& name,
                                const std::filesystem::path& path) {
    // Remove ignores `path`. Any direction other than Remove or Download is treated as an upload.
    if (direction == FtpDirection::Remove) {
        return ftp_.Remove(name);
    }
    return direction == FtpDirection::Download ? ftp_.Download(name, path)
                                               : ftp_.Upload(name, path);
}

void LanSocketLink::Pause(std::chrono::milliseconds period) {
    QThread::msleep(static_cast<unsigned long>(period.count()));
}

void LanSocketLink::RemoveLocalFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload keeps a missing or locked file from throwing; the outcome is not
    // reported.
    std::filesystem::remove(path, error);
}

} // namespace kit
