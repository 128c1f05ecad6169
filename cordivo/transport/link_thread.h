#pragma once

// A handset link thread: a thread with its own event loop that runs the link
// engine over one link (serial: CUsbThread; LAN: CCommthread). Requests are
// posted to it from any thread; results go to the result router. The start
// event is set once the thread is ready for requests and again when it ends.

#include "cordivo/link/link_engine.h"
#include "cordivo/transport/link_result_router.h"
#include "cordivo/transport/start_event.h"

#include <QThread>
#include <atomic>
#include <memory>
#include <optional>

namespace kit {

class LinkThread : public QThread {
public:
    struct Options {
        LinkSession* session = nullptr; // shared with the dialogs; outlives the thread
        LinkResultRouter* router = nullptr;
        StartEvent* startEvent = nullptr;
        bool trace = false;                 // SharedSettings.debugFlag == 1
        std::optional<LinkTimings> timings; // the link's own timings unless given
    };

    LinkThread(LinkFlavor flavor, Options options);
    ~LinkThread() override;

    // Queues a request (the thread message WM_USER+2). Requests posted before
    // the start event or after the thread has ended are dropped.
    void Post(const LinkRequest& request);

    // Shutdown as the application does it: reset the start event, post
    // LINK_END and wait until the thread has set the event again.
    void End();

    // For a thread that start-up has given up on: if it is still on its way,
    // it ends right after its start instead of taking requests.
    void Abandon() { requestInterruption(); }

protected:
    // Creates the link on the link thread. `deliver` queues a handset message.
    using MessageHandler = std::function<void(const HandsetMessage&)>;
    virtual std::unique_ptr<LinkPort> CreatePort(MessageHandler deliver) = 0;

private:
    void run() override;

    LinkFlavor flavor_;
    Options options_;
    std::atomic<QObject*> inbox_{nullptr};
};

} // namespace kit
