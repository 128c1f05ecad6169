#pragma once

// The datagram socket of the discovery protocol: bound to the discovery port
// on all local addresses, broadcast enabled; every datagram goes to that same
// port, either to 255.255.255.255 or to a device's IP. Received datagrams are
// checked and converted before they are handed on; bad ones are dropped.

#include "skyvane/protocol/discovery_codec.h"

#include <QUdpSocket>
#include <functional>
#include <span>
#include <string>

namespace skyvane {

class DiscoverySocket : public QObject {
public:
    using Handler = std::function<void(DiscoveryReply)>;
    DiscoverySocket(quint16 port, Handler handler);

    bool open();
    bool send(std::span<const std::uint8_t> datagram, const std::string& ip);

private:
    void readDatagrams();

    QUdpSocket socket_;
    quint16 port_;
    Handler handler_;
};

} // namespace skyvane
