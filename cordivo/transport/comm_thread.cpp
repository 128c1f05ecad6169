/*
 * Builds the LAN link's configuration from the shared settings and gives CCommthread its port, a
 * LanSocketLink over that configuration.
 */
#include "cordivo/transport/comm_thread.h"

#include "common/settings/shared_settings.h"

namespace kit {

LanLinkConfig LanLinkConfigFrom(const SharedSettings& settings, std::string handsetAddress) {
    LanLinkConfig config;
    config.handsetAddress = std::move(handsetAddress);
    config.handsetPort = settings.port;
    config.localPort = settings.port2;
    // The FTP server is the login's server, with the same user name and password, and the image
    // path serves as its directory.
    config.login = {settings.serverAddress, settings.userName, settings.password,
                    settings.imagePath};
    config.ftp.address = settings.serverAddress;
    config.ftp.userName = settings.userName;
    config.ftp.password = settings.password;
    config.ftp.directory = settings.imagePath;
    return config;
}

// The thread must have ended before this object's parts go away.
CCommthread::~CCommthread() {
    End();
    wait();
}

std::unique_ptr<LinkPort> CCommthread::CreatePort(MessageHandler deliver) {
    auto port = std::make_unique<LanSocketLink>(config_, std::move(deliver));
    // This is copied straight after construction, and the port is returned even when binding
    // failed.
    socketError_ = port->socketError();
    return port;
}

} // namespace kit
