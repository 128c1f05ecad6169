#pragma once

// The frame's link to Skyvane's worker thread. The program uses the real
// CCommunicateThread; tests put a recording link in its place, so that no
// page test ever sends a datagram.

#include "skyvane/worker/communicate_thread.h"

namespace skyvane {

class WorkerLink {
public:
    virtual ~WorkerLink() = default;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual void Post(MessageBlockPtr block) = 0;
    // ActiveView: the page that receives results and progress.
    virtual void SetActiveView(ResultSink* view) = 0;
};

class ThreadWorkerLink : public WorkerLink {
public:
    explicit ThreadWorkerLink(WorkerConfig config) : thread_(config) {}

    // Operations that register themselves do so before Start().
    CCommunicateThread& Thread() { return thread_; }

    bool Start() override { return thread_.start(); }
    void Stop() override { thread_.stop(); }
    void Post(MessageBlockPtr block) override { thread_.post(std::move(block)); }
    void SetActiveView(ResultSink* view) override { thread_.setActiveView(view); }

private:
    CCommunicateThread thread_;
};

} // namespace skyvane
