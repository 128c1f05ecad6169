#include "skyvane/worker/discovery_socket.h"

#include <QNetworkDatagram>

namespace skyvane {

DiscoverySocket::DiscoverySocket(quint16 port, Handler handler)
    : port_(port), handler_(std::move(handler)) {
    connect(&socket_, &QUdpSocket::readyRead, this, &DiscoverySocket::readDatagrams);
}

bool DiscoverySocket::open() {
    if (!socket_.bind(QHostAddress::AnyIPv4, port_))
        return false;
    return true;
}

bool DiscoverySocket::send(std::span<const std::uint8_t> datagram, const std::string& ip) {
    QHostAddress target = QHostAddress::Broadcast;
    if (!ip.empty() &&
        (!target.setAddress(QString::fromLatin1(ip.data(), static_cast<qsizetype>(ip.size()))) ||
         target.protocol() != QAbstractSocket::IPv4Protocol))
        return false;
    const auto size = static_cast<qint64>(datagram.size());
    return socket_.writeDatagram(reinterpret_cast<const char*>(datagram.data()), size, target,
                                 port_) == size;
}

void DiscoverySocket::readDatagrams() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram(kMaxDatagramSize);
        const QByteArray data = datagram.data();
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                     static_cast<std::size_t>(data.size()));
        bool isIpv4 = false;
        const quint32 sender = datagram.senderAddress().toIPv4Address(&isIpv4);
        if (auto reply = ConvertReply(bytes, isIpv4 ? sender : 0))
            handler_(std::move(*reply));
    }
}

} // namespace skyvane
