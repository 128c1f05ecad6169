/*
 * Implements the discovery datagram socket. open binds the port on every IPv4 address and takes a
 * snapshot of the interfaces that can carry a broadcast. send either writes one datagram to a
 * device's address or calls broadcast, which writes one limited-broadcast copy out of each
 * interface in that snapshot. readDatagrams drains everything pending, converts each datagram and
 * passes only the valid replies to the handler. The file also lists the system's interfaces in the
 * plain NetworkInterface form.
 */
#include "skyvane/worker/discovery_socket.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>

Q_LOGGING_CATEGORY(lcDiscovery, "skyvane.discovery", QtInfoMsg)

namespace skyvane {
namespace {

// The command word of a request, for the debug output.
unsigned CommandOf(std::span<const std::uint8_t> datagram) {
    // The command word is bytes 12 and 13, high byte first: bytes 0x03, 0x06 give 0x0306. A
    // datagram shorter than kHeaderSize logs as 0.
    return datagram.size() >= kHeaderSize ? (unsigned{datagram[12]} << 8) | datagram[13] : 0;
}

} // namespace

std::vector<NetworkInterface> ListNetworkInterfaces() {
    std::vector<NetworkInterface> listed;
    for (const QNetworkInterface& system : QNetworkInterface::allInterfaces()) {
        NetworkInterface i;
        i.name = system.humanReadableName().toStdString();
        // A zero or negative system index is stored as 0.
        i.index = system.index() > 0 ? static_cast<unsigned>(system.index()) : 0;
        const auto flags = system.flags();
        i.up = flags.testFlag(QNetworkInterface::IsUp);
        i.running = flags.testFlag(QNetworkInterface::IsRunning);
        i.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        i.canBroadcast = flags.testFlag(QNetworkInterface::CanBroadcast);
        // Only IPv4 addresses are kept. An interface with none is still listed, with an empty
        // ipv4.
        for (const QNetworkAddressEntry& entry : system.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                i.ipv4.push_back(entry.ip().toString().toStdString());
        listed.push_back(std::move(i));
    }
    return listed;
}

DiscoverySocket::DiscoverySocket(quint16 port, Handler handler)
    : port_(port), handler_(std::move(handler)) {
    connect(&socket_, &QUdpSocket::readyRead, this, &DiscoverySocket::readDatagrams);
}

bool DiscoverySocket::open() {
    // When bind fails, for example because the port is taken, the interface snapshot is not
    // refreshed.
    if (!socket_.bind(QHostAddress::AnyIPv4, port_))
        return false;
    // Read for each operation, so a cable plugged in meanwhile is used.
    broadcastInterfaces_ = BroadcastInterfaces(ListNetworkInterfaces());
    return true;
}

bool DiscoverySocket::send(std::span<const std::uint8_t> datagram, const std::string& ip) {
    // A request for one device without a usable address never turns into a
    // broadcast: it fails here, before anything is sent.
    const auto destination = DestinationOf(datagram, ip);
    if (!destination)
        return false;
    if (destination->broadcast)
        return broadcast(datagram);
    // A device IP that QHostAddress cannot parse gives a null target.
    const QHostAddress target(destination->ip);
    const auto size = static_cast<qint64>(datagram.size());
    // Counts as sent only when the whole datagram was written. A short write or -1 gives false.
    return socket_.writeDatagram(reinterpret_cast<const char*>(datagram.data()), size, target,
                                 port_) == size;
}

bool DiscoverySocket::broadcast(std::span<const std::uint8_t> datagram) {
    const QByteArray data(reinterpret_cast<const char*>(datagram.data()),
                          static_cast<qsizetype>(datagram.size()));
    const unsigned command = CommandOf(datagram);
    std::string sent;
    for (const NetworkInterface& iface : broadcastInterfaces_) {
        QNetworkDatagram out(data, QHostAddress::Broadcast, port_);
        // Pins the outgoing interface, so each interface in the snapshot gets its own copy.
        out.setInterfaceIndex(iface.index);
        if (socket_.writeDatagram(out) == data.size()) {
            // sent collects the labels for the log line. Its emptiness also decides the result.
            sent += (sent.empty() ? "" : ", ") + InterfaceLabel(iface);
        } else {
            qCDebug(lcDiscovery, "broadcast 0x%04x skipped %s: %s", command,
                    InterfaceLabel(iface).c_str(), qPrintable(socket_.errorString()));
        }
    }
    if (sent.empty()) {
        qCDebug(lcDiscovery, "broadcast 0x%04x went out of no interface", command);
        return false;
    }
    qCDebug(lcDiscovery, "broadcast 0x%04x went out of %s", command, sent.c_str());
    return true;
}

void DiscoverySocket::readDatagrams() {
    while (socket_.hasPendingDatagrams()) {
        // A datagram longer than kMaxDatagramSize is cut to that size.
        const QNetworkDatagram datagram = socket_.receiveDatagram(kMaxDatagramSize);
        const QByteArray data = datagram.data();
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                     static_cast<std::size_t>(data.size()));
        bool isIpv4 = false;
        // A sender that is not IPv4 is passed on as address 0.
        const quint32 sender = datagram.senderAddress().toIPv4Address(&isIpv4);
        // When ConvertReply yields nothing, the datagram is dropped without any trace.
        if (auto reply = ConvertReply(bytes, isIpv4 ? sender : 0))
            handler_(std::move(*reply));
    }
}

} // namespace skyvane
