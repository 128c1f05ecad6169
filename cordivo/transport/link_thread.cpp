/*
 * Runs one link engine on the event loop of its own QThread. run builds the trace, port, timers
 * and engine on the link thread, publishes an inbox, sets the start event and loops until LINK_END
 * quits it. Requests from other threads and messages from the port both arrive as queued calls on
 * the inbox, so the engine is entered only on the link thread. inbox_ is non-null only while the
 * loop can take requests.
 */
#include "cordivo/transport/link_thread.h"

#include "common/qt/debug_trace.h"
#include "cordivo/transport/qt_link_timers.h"

#include <QMetaObject>

namespace kit {
namespace {

class RouterSink : public LinkResultSink {
public:
    explicit RouterSink(LinkResultRouter* router) : router_(router) {}
    void Post(const LinkResult& result) override {
        // With no router, results are dropped.
        if (router_ != nullptr) {
            router_->PostResult(result);
        }
    }

private:
    LinkResultRouter* router_;
};

// Lives on the link thread; queued calls to it are the thread's messages.
class LinkInbox : public QObject {
public:
    LinkEngine* engine = nullptr;
    QThread* thread = nullptr;

    void Request(const LinkRequest& request) {
        engine->OnRequest(request);
        // The end check follows each request; quit makes exec return once this call has finished.
        if (engine->ended()) {
            thread->quit();
        }
    }
    void Message(const HandsetMessage& message) { engine->OnMessage(message); }
};

} // namespace

LinkThread::LinkThread(LinkFlavor flavor, Options options)
    : flavor_(flavor), options_(std::move(options)) {}

LinkThread::~LinkThread() {
    End();
    wait();
}

void LinkThread::Post(const LinkRequest& request) {
    // A null inbox means the loop has not started or has ended, so the request is dropped.
    auto* inbox = static_cast<LinkInbox*>(inbox_.load());
    if (inbox == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(
        inbox, [inbox, request] { inbox->Request(request); }, Qt::QueuedConnection);
}

void LinkThread::End() {
    if (inbox_.load() == nullptr) {
        return;
    }
    // The reset must come before the post; otherwise the Set left over from start-up would let
    // Wait return at once.
    options_.startEvent->Reset();
    Post({LINK_END, 0, 0});
    options_.startEvent->Wait();
}

void LinkThread::run() {
    {
        LinkInbox inbox;
        std::unique_ptr<DebugTrace> trace = options_.trace ? DebugTrace::Open(0) : nullptr;
        TraceWriter writer;
        if (trace) {
            writer = [&trace](std::string_view line) { trace->Trace(line, 0); };
        }
        RouterSink sink(options_.router);
        std::unique_ptr<LinkPort> port = CreatePort([&inbox](const HandsetMessage& message) {
            QMetaObject::invokeMethod(
                &inbox, [&inbox, message] { inbox.Message(message); }, Qt::QueuedConnection);
        });
        std::unique_ptr<LinkEngine> engine;
        // The lambda captures engine by reference because the timers must exist before the engine
        // they call. A QTimer cannot fire before exec runs, and by then engine is set.
        QtLinkTimers timers([&engine](LinkTimer timer) { engine->OnTimer(timer); });
        engine = std::make_unique<LinkEngine>(flavor_, *port, timers, sink, *options_.session,
                                              options_.timings.value_or(LinkTimings::For(flavor_)),
                                              writer);
        inbox.engine = engine.get();
        inbox.thread = this;
        inbox_.store(&inbox);
        options_.startEvent->Set();
        if (!isInterruptionRequested()) {
            exec();
        }
        // Cleared before the engine and inbox are destroyed, so a Post from now on is dropped.
        inbox_.store(nullptr);
        engine.reset();
    }
    // Set outside the block, after engine, port, timers and inbox are gone, so End's Wait returns
    // only once teardown is complete.
    options_.startEvent->Set();
}

} // namespace kit
