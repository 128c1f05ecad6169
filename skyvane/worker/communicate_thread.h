#pragma once

// CCommunicateThread: one of Skyvane's worker threads (CCommunicatePool runs
// as many as a batch works on at once). It owns its operation's console
// connection and timer, and its discovery socket unless the pool shares one
// (DiscoveryHub), and runs at most one DeviceOperation at a time. Views post
// request and cancel blocks to it from any thread; results and progress go to
// the view that is active when they are posted (ActiveView).

#include "skyvane/operations/device_operation.h"
#include "skyvane/worker/result_sink.h"

#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace skyvane {

using OperationFactory = std::function<std::unique_ptr<DeviceOperation>(OperationPort&)>;

class DiscoveryHub;

struct WorkerConfig {
    quint16 discoveryPort = kDefaultDiscoveryPort; // [SOCK] PORTNO
    quint16 consolePort = 23;
    int linePauseMs = 400;
    double timeScale = 1.0; // shortens operation timers in tests only
    // Set by a pool of workers: operations search through this one socket
    // instead of binding the discovery port themselves.
    std::shared_ptr<DiscoveryHub> sharedDiscovery;
};

class CommunicateWorker;

class CCommunicateThread {
public:
    explicit CCommunicateThread(WorkerConfig config = {});
    ~CCommunicateThread(); // stops the thread and waits for it
    CCommunicateThread(const CCommunicateThread&) = delete;
    CCommunicateThread& operator=(const CCommunicateThread&) = delete;

    // The operation created for a start code. Search, IP change, firmware
    // update, save, restore and encryption type are registered from the
    // start; other operations add themselves before start().
    void registerOperation(std::uint32_t startCode, OperationFactory factory);

    // Starts the thread and returns once its event loop runs.
    bool start();
    // Ends the current operation without a result and stops the thread.
    void stop();

    // Any thread: a request, or the cancel block (10000302).
    void post(MessageBlockPtr block);

    // ActiveView: where results and progress go; nullptr drops them.
    void setActiveView(ResultSink* view) { activeView_.store(view); }

private:
    WorkerConfig config_;
    std::map<std::uint32_t, OperationFactory> factories_;
    std::atomic<ResultSink*> activeView_{nullptr};
    QThread thread_;
    CommunicateWorker* worker_ = nullptr;
};

} // namespace skyvane
