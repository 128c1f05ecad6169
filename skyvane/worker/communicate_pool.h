#pragma once

// The workers of a batch that runs W blocks at once: W worker threads, each
// running its own operation with its own console connection and timer, so
// that every device sees exactly what a one-at-a-time batch would send it.
// With W > 1 their searches share one discovery socket (DiscoveryHub); with
// W = 1 the pool is one worker as the pages have always used.
//
// A start request goes to a free worker (one whose last operation posted its
// result); a start that finds none is answered with 113 at once, as a busy
// worker answers it. The cancel request goes to every worker, so one cancel
// ends every running block.

#include "skyvane/worker/communicate_thread.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace skyvane {

class CCommunicatePool {
public:
    CCommunicatePool(WorkerConfig config, std::size_t width);
    ~CCommunicatePool();
    CCommunicatePool(const CCommunicatePool&) = delete;
    CCommunicatePool& operator=(const CCommunicatePool&) = delete;

    std::size_t width() const { return workers_.size(); }

    // As on one worker; registered on every worker of the pool.
    void registerOperation(std::uint32_t startCode, const OperationFactory& factory);
    bool start();
    void stop();
    // Any thread: a request, or the cancel block.
    void post(MessageBlockPtr block);
    // Where every worker's results and progress go; nullptr drops them.
    void setActiveView(ResultSink* view) { activeView_.store(view); }

private:
    // Passes a worker's blocks on and frees the worker at its result.
    class Relay : public ResultSink {
    public:
        Relay(CCommunicatePool& pool, std::size_t index) : pool_(pool), index_(index) {}
        void deliver(MessageBlockPtr block) override;

    private:
        CCommunicatePool& pool_;
        std::size_t index_;
    };

    std::atomic<ResultSink*> activeView_{nullptr};
    std::mutex busyLock_;
    std::vector<bool> busy_;
    std::vector<std::unique_ptr<Relay>> relays_;
    std::vector<std::unique_ptr<CCommunicateThread>> workers_;
};

} // namespace skyvane
