#pragma once

// The one discovery socket of a parallel batch. Operations on several worker
// threads search at the same time; each would bind the discovery port, and
// only the first could. They subscribe here instead: the first subscriber
// opens the socket, every received reply goes to every subscriber (each
// operation picks its own device's replies, as it does on a socket of its
// own), and the last one to leave closes it. The socket is bound exactly as
// an operation's own one is (no address or port sharing), so nothing else on
// the PC receives fewer replies than when one operation searches, and the
// port is free again as soon as no operation searches.
//
// The socket lives in the hub's own thread; every member may be called from
// any other thread.

#include "skyvane/worker/discovery_socket.h"

#include <QThread>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace skyvane {

class DiscoveryHub {
public:
    explicit DiscoveryHub(quint16 port);
    ~DiscoveryHub(); // closes the socket and stops the thread
    DiscoveryHub(const DiscoveryHub&) = delete;
    DiscoveryHub& operator=(const DiscoveryHub&) = delete;

    // A subscription, or none when the socket cannot be opened. The handler
    // runs in the hub's thread and must only hand the reply on.
    std::optional<int> subscribe(DiscoverySocket::Handler handler);
    // After it returns, the handler is never called again.
    void unsubscribe(int subscription);
    bool send(std::span<const std::uint8_t> datagram, const std::string& ip);

private:
    // Runs `work` in the hub's thread and waits for it.
    void runInHubThread(const std::function<void()>& work);
    void fanOut(DiscoveryReply reply);

    quint16 port_;
    QThread thread_;
    QObject* context_ = nullptr;              // lives in thread_
    std::unique_ptr<DiscoverySocket> socket_; // made, used and closed in thread_
    std::mutex lifecycle_;                    // serialises opening and closing
    std::mutex handlersLock_;                 // held while a reply is handed on
    std::map<int, DiscoverySocket::Handler> handlers_;
    int nextSubscription_ = 0;
};

} // namespace skyvane
