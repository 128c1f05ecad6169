#pragma once

// CCommthread: the LAN link thread. It runs the link engine over one datagram
// socket to the handset and moves file bodies through the FTP server of the
// shared settings.

#include "cordivo/transport/lan_socket_link.h"
#include "cordivo/transport/link_thread.h"

#include <string>

namespace kit {

struct SharedSettings;

// The LAN link's configuration from the shared settings and the handset
// address of the command line. The FTP server is always reached on port 21.
LanLinkConfig LanLinkConfigFrom(const SharedSettings& settings, std::string handsetAddress);

class CCommthread : public LinkThread {
public:
    CCommthread(Options options, LanLinkConfig config)
        : LinkThread(LinkFlavor::Lan, std::move(options)), config_(std::move(config)) {}
    ~CCommthread() override;

    // Why the socket could not be bound (empty when it was). Valid once the
    // start event has been set.
    std::string socketError() const { return socketError_; }

protected:
    std::unique_ptr<LinkPort> CreatePort(MessageHandler deliver) override;

private:
    LanLinkConfig config_;
    std::string socketError_; // written on the link thread before the start event
};

} // namespace kit
