/*
 * Shares one discovery socket among callers on several threads. subscribe opens it on first use,
 * fanOut hands each received reply to every registered handler, and unsubscribe closes it when the
 * last handler leaves. Each touch of the socket runs synchronously in the hub's own QThread
 * through context_. lifecycle_ keeps opening and closing apart, and handlersLock_ guards the
 * handler map against fanOut.
 */
#include "skyvane/worker/discovery_hub.h"

#include <QMetaObject>

namespace skyvane {

DiscoveryHub::DiscoveryHub(quint16 port) : port_(port) {
    thread_.setObjectName(QStringLiteral("DiscoveryHub"));
    context_ = new QObject;
    context_->moveToThread(&thread_);
    thread_.start();
}

DiscoveryHub::~DiscoveryHub() {
    // Must run before quit(): once the event loop stops, a blocking queued call would never be
    // served.
    runInHubThread([this] { socket_.reset(); });
    thread_.quit();
    thread_.wait();
    delete context_; // its thread has ended
}

void DiscoveryHub::runInHubThread(const std::function<void()>& work) {
    // The caller blocks until work finishes, so calling this from the hub's own thread, for
    // example from a handler, deadlocks.
    QMetaObject::invokeMethod(context_, work, Qt::BlockingQueuedConnection);
}

std::optional<int> DiscoveryHub::subscribe(DiscoverySocket::Handler handler) {
    const std::lock_guard lifecycle(lifecycle_);
    bool open = socket_ != nullptr;
    if (!open) {
        runInHubThread([this, &open] {
            auto socket = std::make_unique<DiscoverySocket>(
                port_, [this](DiscoveryReply reply) { fanOut(std::move(reply)); });
            if ((open = socket->open()))
                socket_ = std::move(socket);
        });
    }
    if (!open)
        return std::nullopt;
    const std::lock_guard lock(handlersLock_);
    // Ids start at 1 and are never reused. The handler is added only after the socket is open.
    handlers_.emplace(++nextSubscription_, std::move(handler));
    return nextSubscription_;
}

void DiscoveryHub::unsubscribe(int subscription) {
    const std::lock_guard lifecycle(lifecycle_);
    bool last = false;
    {
        const std::lock_guard lock(handlersLock_);
        // An unknown or already removed id changes nothing and never closes the socket.
        if (handlers_.erase(subscription) == 0)
            return;
        last = handlers_.empty();
    }
    if (last)
        runInHubThread([this] { socket_.reset(); });
}

bool DiscoveryHub::send(std::span<const std::uint8_t> datagram, const std::string& ip) {
    bool sent = false;
    runInHubThread([&] { sent = socket_ && socket_->send(datagram, ip); });
    return sent;
}

void DiscoveryHub::fanOut(DiscoveryReply reply) {
    // Holding the lock while handlers run makes unsubscribe's erase wait for any fan-out in
    // progress.
    const std::lock_guard lock(handlersLock_);
    for (const auto& [subscription, handler] : handlers_)
        handler(reply);
}

} // namespace skyvane
