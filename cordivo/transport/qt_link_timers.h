#pragma once

// The four link timers as one-shot QTimers on the link thread. An expiry runs
// in the thread's event loop like any queued record; a stopped timer never
// fires late.

#include "cordivo/link/link_port.h"

#include <QTimer>
#include <array>
#include <functional>

namespace kit {

class QtLinkTimers : public LinkTimers {
public:
    explicit QtLinkTimers(std::function<void(LinkTimer)> expired);

    void Start(LinkTimer timer, std::chrono::milliseconds period) override;
    void Stop(LinkTimer timer) override;

private:
    std::array<QTimer, 4> timers_;
};

} // namespace kit
