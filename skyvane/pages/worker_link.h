#pragma once

// The frame's link to Skyvane's worker thread. The program uses the real
// workers (one, or as many as a batch runs devices at once); tests put a
// recording link in its place, so that no page test ever sends a datagram.

#include "skyvane/worker/communicate_pool.h"

namespace skyvane {

class WorkerLink {
public:
    virtual ~WorkerLink() = default;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual void Post(MessageBlockPtr block) = 0;
    // ActiveView: the page that receives results and progress.
    virtual void SetActiveView(ResultSink* view) = 0;
    // How many blocks of a batch can be out at once.
    virtual std::size_t Width() const = 0;
};

class ThreadWorkerLink : public WorkerLink {
public:
    // `width`: the devices a batch works on at once ([PARALLEL] DEVICES).
    explicit ThreadWorkerLink(WorkerConfig config, std::size_t width = 1)
        : thread_(std::move(config), width) {}

    // Operations that register themselves do so before Start().
    CCommunicatePool& Thread() { return thread_; }

    bool Start() override { return thread_.start(); }
    void Stop() override { thread_.stop(); }
    void Post(MessageBlockPtr block) override { thread_.post(std::move(block)); }
    void SetActiveView(ResultSink* view) override { thread_.setActiveView(view); }
    std::size_t Width() const override { return thread_.width(); }

private:
    CCommunicatePool thread_;
};

} // namespace skyvane
