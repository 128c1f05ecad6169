#pragma once

// The LAN link's side of the link engine: one datagram socket bound to the
// handset side's port (SharedSettings.port2) for the whole run, datagrams to
// the handset address at SharedSettings.port, and file bodies through the FTP
// server of the settings. It lives on the link thread: received datagrams are
// converted and queued to that thread; FTP steps and pauses block it.
//
// Datagrams from any sender are taken, as the handset's replies carry nothing
// that names it; a datagram that is not a well-formed handset reply is
// dropped without a trace.

#include "cordivo/link/lan_datagram.h"
#include "cordivo/link/link_port.h"
#include "cordivo/transport/ftp_client.h"

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>
#include <functional>
#include <optional>
#include <string>

namespace kit {

struct LanLinkConfig {
    std::string handsetAddress; // dotted IPv4 or a host name, from the command line
    int handsetPort = 60060;    // SharedSettings.port
    int localPort = 60061;      // SharedSettings.port2
    LanLoginFields login;       // what "0301" carries
    FtpServer ftp;              // the same server, for the PC's side of each body
};

class LanSocketLink : public QObject, public LinkPort {
public:
    using MessageHandler = std::function<void(const HandsetMessage&)>;

    LanSocketLink(LanLinkConfig config, MessageHandler deliver);

    // The socket could not be bound: every send fails. Empty when it was.
    const std::string& socketError() const { return socketError_; }

    bool OpenLink() override { return true; }
    void CloseLink() override {}
    bool SendCommand(const LinkCommand& command) override;
    bool FtpTransfer(FtpDirection direction, const std::string& name,
                     const std::filesystem::path& path) override;
    void Pause(std::chrono::milliseconds period) override;
    void RemoveLocalFile(const std::filesystem::path& path) override;

private:
    void ReadDatagrams();
    std::optional<QHostAddress> HandsetHost();

    LanLinkConfig config_;
    MessageHandler deliver_;
    QUdpSocket socket_;
    FtpClient ftp_;
    std::string socketError_;
    std::optional<QHostAddress> handsetHost_;
};

} // namespace kit
