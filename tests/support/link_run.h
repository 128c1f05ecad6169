#pragma once

// A real Cordivo link thread with what a dialog would give it: the session,
// the result router and, until a dialog takes the router over, a collector of
// every result in arrival order as the current result window.

#include "cordivo/dialogs/cordivo_run.h"
#include "cordivo/transport/link_thread.h"
#include "tests/support/link_result_collector.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit::test {

class LinkRun {
public:
    explicit LinkRun(std::filesystem::path programDirectory) {
        session.programDirectory = std::move(programDirectory);
        router.SetCurrentResultWindow(&collector);
    }
    LinkRun(const LinkRun&) = delete;
    LinkRun& operator=(const LinkRun&) = delete;

    // Starts the link thread `Thread` (CUsbThread, CCommthread) with its
    // `config` and waits until it takes requests.
    template <typename Thread, typename Config>
    void Start(Config config, std::optional<LinkTimings> timings = std::nullopt) {
        LinkThread::Options options;
        options.session = &session;
        options.router = &router;
        options.startEvent = &startEvent;
        options.timings = timings;
        thread = std::make_unique<Thread>(options, std::move(config));
        thread->start();
        startEvent.Wait();
    }

    void Post(const LinkRequest& request) { thread->Post(request); }

    // The run Cordivo's dialogs take over this link.
    CordivoRun DialogRun() {
        CordivoRun run;
        run.session = &session;
        run.router = &router;
        run.post = [this](const LinkRequest& request) { Post(request); };
        return run;
    }

    // The result after the first `before` ones, the event loop (and `poll`)
    // running while it is awaited; all zero when none came in time.
    LinkResult NextResult(std::size_t before, int timeoutMs,
                          const std::function<void()>& poll = {}) {
        QDeadlineTimer deadline(timeoutMs);
        while (collector.results.size() <= before && !deadline.hasExpired()) {
            if (poll)
                poll();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return collector.results.size() > before ? collector.results[before] : LinkResult{};
    }

    // Posts `request` and waits for its result.
    LinkResult Request(const LinkRequest& request, int timeoutMs,
                       const std::function<void()>& poll = {}) {
        const std::size_t before = collector.results.size();
        Post(request);
        return NextResult(before, timeoutMs, poll);
    }

    LinkSession session;
    LinkResultRouter router;
    LinkResultCollector collector;
    StartEvent startEvent;
    std::unique_ptr<LinkThread> thread;
};

} // namespace kit::test
