#pragma once

// The datagram socket of the discovery protocol: bound to the discovery port
// on all local addresses, broadcast enabled; every datagram goes to that same
// port, either to a device's IP or, as a limited broadcast out of every
// interface that can carry one (only the requests that are broadcasts by
// design). Received datagrams are checked and converted
// before they are handed on; bad ones are dropped.

#include "skyvane/protocol/broadcast_interfaces.h"
#include "skyvane/protocol/discovery_codec.h"

#include <QLoggingCategory>
#include <QUdpSocket>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Debug output of the discovery socket: the interfaces each broadcast went
// out of, and those skipped. Off unless enabled, e.g. with
// QT_LOGGING_RULES="skyvane.discovery.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcDiscovery)

namespace skyvane {

// The PC's network interfaces as the system lists them.
std::vector<NetworkInterface> ListNetworkInterfaces();

class DiscoverySocket : public QObject {
public:
    using Handler = std::function<void(DiscoveryReply)>;
    DiscoverySocket(quint16 port, Handler handler);

    // Binds the socket and reads the interfaces that the broadcasts of this
    // socket go out of.
    bool open();
    // To the device's dotted IP; with an empty `ip`, a broadcast.
    bool send(std::span<const std::uint8_t> datagram, const std::string& ip);

private:
    // 255.255.255.255 once per broadcast interface. An interface that fails
    // (gone since open) is skipped; false when none took the datagram.
    bool broadcast(std::span<const std::uint8_t> datagram);
    void readDatagrams();

    QUdpSocket socket_;
    quint16 port_;
    Handler handler_;
    std::vector<NetworkInterface> broadcastInterfaces_;
};

} // namespace skyvane
