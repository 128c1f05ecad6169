/*
 * Runs device operations on a dedicated Qt thread. CCommunicateThread owns the thread and a map
 * from start codes to operation factories, and passes requests as posted events to a
 * CommunicateWorker that lives in that thread. For each accepted start the worker creates one
 * WorkerPort and one DeviceOperation. Every console, discovery and timer notification of the port
 * comes back as a WorkerEvent carrying the port's serial, so events of an ended operation are
 * dropped. An operation ends when a handler returns Step::Finished, or on the stop event; results
 * go from the port straight to whichever view is active.
 */
#include "skyvane/worker/communicate_thread.h"

#include "common/platform/program_directory.h"
#include "skyvane/operations/acl_add_operation.h"
#include "skyvane/operations/auto_register_operation.h"
#include "skyvane/operations/diagram_operation.h"
#include "skyvane/operations/encryption_type_operation.h"
#include "skyvane/operations/firmware_update_operation.h"
#include "skyvane/operations/ip_change_operation.h"
#include "skyvane/operations/restart_confirm_operation.h"
#include "skyvane/operations/restore_settings_operation.h"
#include "skyvane/operations/save_settings_operation.h"
#include "skyvane/operations/search_operation.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/worker/console_socket.h"
#include "skyvane/worker/discovery_hub.h"
#include "skyvane/worker/discovery_socket.h"
#include "skyvane/worker/operation_timer.h"
#include "skyvane/worker/worker_event.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <optional>

namespace skyvane {
namespace {

// The sockets and timer of one operation. Their notifications are posted to
// the worker as events tagged with the operation's serial number, so that a
// handler never runs inside a socket's own signal and a late event of an
// ended operation cannot reach the next one.
class WorkerPort : public OperationPort {
public:
    // config and activeView are held by reference, so the worker's config and the thread's atomic
    // must outlive the port. The timer callback only posts a tick event; it never runs the
    // operation directly.
    WorkerPort(QObject* worker, std::uint64_t serial, const WorkerConfig& config,
               const std::atomic<ResultSink*>& activeView)
        : worker_(worker), serial_(serial), config_(config), activeView_(activeView),
          timer_([this] { postTick(); }, config.timeScale) {}

    bool consoleConnect(const std::string& ip) override {
        // The console socket is built once per port and reused by later connects of the same
        // operation.
        if (!console_) {
            console_ = std::make_unique<ConsoleSocket>(
                ConsoleSocket::Handlers{[this](std::string text) {
                                            auto event = makeEvent(WorkerEvent::Kind::ConsoleText);
                                            event->text = std::move(text);
                                            QCoreApplication::postEvent(worker_, event.release());
                                        },
                                        [this] {
                                            auto event =
                                                makeEvent(WorkerEvent::Kind::ConsoleClosed);
                                            // 1 is the only close code this port ever posts.
                                            event->closeCode = 1;
                                            QCoreApplication::postEvent(worker_, event.release());
                                        }},
                config_.consolePort, config_.linePauseMs);
        }
        if (console_->connectTo(ip))
            return true;
        // A failed connect drops the socket, so the next call builds a fresh one.
        console_.reset();
        return false;
    }
    std::size_t consoleSend(std::string_view bytes) override {
        // Without a console object nothing is sent and 0 bytes are reported accepted.
        return console_ ? console_->send(bytes) : 0;
    }
    void consoleClose() override {
        if (console_)
            console_->close();
    }

    // Unsubscribing ends the shared hub's deliveries for this port; a private discovery socket
    // goes with discovery_.
    ~WorkerPort() override {
        if (subscription_)
            config_.sharedDiscovery->unsubscribe(*subscription_);
    }

    bool discoveryOpen() override {
        // With a shared hub the port subscribes instead of binding the discovery port itself. A
        // second open on the same port fails on either path.
        if (config_.sharedDiscovery)
            return subscribeShared();
        if (discovery_)
            return false;
        discovery_ =
            std::make_unique<DiscoverySocket>(config_.discoveryPort, [this](DiscoveryReply reply) {
                auto event = makeEvent(WorkerEvent::Kind::Datagram);
                event->datagram = std::move(reply);
                QCoreApplication::postEvent(worker_, event.release());
            });
        if (discovery_->open())
            return true;
        // A socket that failed to open is dropped, so a later discoveryOpen can try again.
        discovery_.reset();
        return false;
    }
    bool discoverySend(std::span<const std::uint8_t> datagram, const std::string& ip) override {
        // Sends go through the hub only once subscribed. A port with neither a subscription nor an
        // open socket returns false.
        if (subscription_)
            return config_.sharedDiscovery->send(datagram, ip);
        return discovery_ && discovery_->send(datagram, ip);
    }

    // Every start and stop begins a new timer run. A tick already queued when
    // its run was stopped belongs to a period the operation has left behind
    // (e.g. a reply arrived just as the answer time ran out), so it is dropped.
    bool startTimer(int milliseconds) override {
        // A failed start leaves timerRun_ unchanged.
        if (!timer_.start(milliseconds))
            return false;
        ++timerRun_;
        return true;
    }
    bool stopTimer() override {
        if (!timer_.stop())
            return false;
        ++timerRun_;
        return true;
    }
    // Example: a tick posted during run 3 arrives after stopTimer raised timerRun_ to 4, so it is
    // not current and is dropped.
    bool isCurrentTick(const WorkerEvent& tick) const { return tick.timerRun == timerRun_; }

    void post(MessageBlockPtr block) override {
        // Results bypass the worker's event queue and go to the view that is active at the moment
        // of posting.
        if (ResultSink* view = activeView_.load())
            view->deliver(std::move(block));
    }

private:
    // The handler outlives nothing: it holds the worker and serial, not the
    // port, and the hub calls no handler once unsubscribe returned.
    bool subscribeShared() {
        if (subscription_)
            return false;
        // The handler captures worker and serial by value, so anything it posts after this port
        // has ended still carries the old serial and is ignored.
        subscription_ = config_.sharedDiscovery->subscribe(
            [worker = worker_, serial = serial_](DiscoveryReply reply) {
                auto event = std::make_unique<WorkerEvent>(WorkerEvent::Kind::Datagram, serial);
                event->datagram = std::move(reply);
                QCoreApplication::postEvent(worker, event.release());
            });
        // A subscribe that yields no id leaves discovery reported as not open.
        return subscription_.has_value();
    }

    std::unique_ptr<WorkerEvent> makeEvent(WorkerEvent::Kind kind) const {
        return std::make_unique<WorkerEvent>(kind, serial_);
    }
    void postTick() const {
        auto event = makeEvent(WorkerEvent::Kind::TimerTick);
        // The run number is stamped when the tick is posted, not when it is handled, which is what
        // makes stale ticks detectable.
        event->timerRun = timerRun_;
        QCoreApplication::postEvent(worker_, event.release());
    }

    QObject* worker_;
    std::uint64_t serial_;
    const WorkerConfig& config_;
    const std::atomic<ResultSink*>& activeView_;
    std::uint64_t timerRun_ = 0;
    OperationTimer timer_;
    std::unique_ptr<ConsoleSocket> console_;
    std::unique_ptr<DiscoverySocket> discovery_;
    // The hub's id while subscribed; empty means no shared subscription.
    std::optional<int> subscription_;
};

} // namespace

// Lives in the worker thread and handles every event posted to it.
class CommunicateWorker : public QObject {
public:
    // Holds references to the owning CCommunicateThread's config, factory map and view pointer, so
    // it must not outlive that object.
    CommunicateWorker(const WorkerConfig& config,
                      const std::map<std::uint32_t, OperationFactory>& factories,
                      const std::atomic<ResultSink*>& activeView)
        : config_(config), factories_(factories), activeView_(activeView) {}

protected:
    bool event(QEvent* event) override {
        // Only WorkerEvents are handled here; other events get QObject's default handling.
        if (event->type() != WorkerEvent::type())
            return QObject::event(event);
        handle(*static_cast<WorkerEvent*>(event));
        return true;
    }

private:
    void handle(WorkerEvent& event) {
        using Kind = WorkerEvent::Kind;
        // Stop ends the operation inside this thread, so its sockets close in the thread that owns
        // them. It then quits the event loop that stop() waits on.
        if (event.kind == Kind::Stop) {
            endOperation();
            QThread::currentThread()->quit();
            return;
        }
        // Requests carry serial 0 and are handled whatever the current serial is.
        if (event.kind == Kind::Request)
            return handleRequest(*event.block);
        // A serial different from the current one means the event belongs to an ended operation.
        // For example, an event tagged 3 arrives after the fourth start made serial_ 4.
        if (!operation_ || event.serial != serial_)
            return; // nothing to feed, or stale
        switch (event.kind) {
        case Kind::TimerTick:
            // A tick from a stopped or restarted timer run is dropped.
            if (!port_->isCurrentTick(event))
                return;
            // A tick reaches the operation as a kTimerTick command block, the same entry point
            // that requests use.
            return finishIf(operation_->onCommand(*MessageBlock::make(code::kTimerTick)));
        case Kind::Datagram:
            return finishIf(operation_->onDatagram(event.datagram));
        case Kind::ConsoleText:
            return finishIf(operation_->onConsoleText(event.text));
        case Kind::ConsoleClosed:
            return finishIf(operation_->onConsoleClosed(event.closeCode));
        default:
            return;
        }
    }

    void handleRequest(const MessageBlock& block) {
        if (code::IsStart(block.code)) {
            const auto factory = factories_.find(block.code);
            // The page that posted a start waits behind its progress dialog
            // for a result. A start without an operation, or one that meets a
            // running operation, is answered at once; the running operation
            // goes on untouched.
            if (factory == factories_.end() || operation_) {
                if (ResultSink* view = activeView_.load())
                    view->deliver(RefusedStartResult(block, msg::kTryAgain));
                return;
            }
            // The serial is raised before the port is made, so the new port tags its events with a
            // number no earlier port used. The port must exist first because the factory builds
            // the operation on it.
            port_ = std::make_unique<WorkerPort>(this, ++serial_, config_, activeView_);
            operation_ = factory->second(*port_);
            // The start block itself is the operation's first command, and the operation may
            // finish at once.
            finishIf(operation_->onCommand(block));
        } else if (block.code == code::kCancel && operation_) {
            finishIf(operation_->onCommand(block));
        }
    }

    void finishIf(Step step) {
        if (step == Step::Finished)
            endOperation();
    }

    void endOperation() {
        operation_.reset(); // stops the timer and closes the console first
        // Destroying the port leaves a shared hub and drops its own sockets and timer.
        port_.reset();
    }

    const WorkerConfig& config_;
    const std::map<std::uint32_t, OperationFactory>& factories_;
    const std::atomic<ResultSink*>& activeView_;
    // Counts accepted starts; each WorkerPort keeps the value it was created with.
    std::uint64_t serial_ = 0;
    std::unique_ptr<WorkerPort> port_;
    std::unique_ptr<DeviceOperation> operation_;
};

// Every worker begins with these ten start codes; registering a code again replaces its factory.
CCommunicateThread::CCommunicateThread(WorkerConfig config) : config_(config) {
    registerOperation(code::kStartSearch,
                      [](OperationPort& port) { return std::make_unique<SearchOperation>(port); });
    registerOperation(code::kStartIpChange, [](OperationPort& port) {
        return std::make_unique<IpChangeOperation>(port);
    });
    registerOperation(code::kStartFirmware, [](OperationPort& port) {
        return std::make_unique<FirmwareUpdateOperation>(port);
    });
    // Save files and the command list live in the program folder.
    registerOperation(code::kStartSaveSettings, [](OperationPort& port) {
        // The program directory is looked up each time a save or restore operation is created.
        return std::make_unique<SaveSettingsOperation>(port, kit::ProgramDirectory());
    });
    registerOperation(code::kStartRestoreSettings, [](OperationPort& port) {
        return std::make_unique<RestoreSettingsOperation>(port, kit::ProgramDirectory());
    });
    registerOperation(code::kStartRestartConfirm, [](OperationPort& port) {
        return std::make_unique<RestartConfirmOperation>(port);
    });
    registerOperation(code::kStartEncryption, [](OperationPort& port) {
        return std::make_unique<EncryptionTypeOperation>(port);
    });
    // Automatic registration, ACL addition and the connection diagram's station lists.
    registerOperation(code::kStartAutoRegister, [](OperationPort& port) {
        return std::make_unique<AutoRegisterOperation>(port);
    });
    registerOperation(code::kStartAclAdd,
                      [](OperationPort& port) { return std::make_unique<AclAddOperation>(port); });
    registerOperation(code::kStartDiagram,
                      [](OperationPort& port) { return std::make_unique<DiagramOperation>(port); });
}

CCommunicateThread::~CCommunicateThread() {
    stop();
}

void CCommunicateThread::registerOperation(std::uint32_t startCode, OperationFactory factory) {
    // A later registration for the same code overwrites the earlier one.
    factories_[startCode] = std::move(factory);
}

bool CCommunicateThread::start() {
    // A second start() does nothing and reports success.
    if (worker_)
        return true;
    thread_.setObjectName(QStringLiteral("CCommunicateThread"));
    // The worker is created here and moved to thread_, so its events are handled in that thread.
    worker_ = new CommunicateWorker(config_, factories_, activeView_);
    worker_->moveToThread(&thread_);
    QSemaphore running;
    // The semaphore makes start() wait until thread_ emits started. The direct connection releases
    // it from the new thread itself.
    QObject::connect(
        &thread_, &QThread::started, worker_, [&running] { running.release(); },
        Qt::DirectConnection);
    thread_.start();
    running.acquire();
    return thread_.isRunning();
}

void CCommunicateThread::stop() {
    if (!worker_)
        return;
    // Stop travels through the event queue, so requests posted earlier are handled before the
    // thread quits.
    QCoreApplication::postEvent(worker_, new WorkerEvent(WorkerEvent::Kind::Stop, 0));
    thread_.wait();
    delete worker_; // its thread has ended; its sockets were closed in it
    worker_ = nullptr;
}

void CCommunicateThread::post(MessageBlockPtr block) {
    // Before start() or after stop() there is no worker, and the block is dropped.
    if (!worker_ || !block)
        return;
    // Serial 0 marks a request; handle() routes requests before it compares serials.
    auto event = new WorkerEvent(WorkerEvent::Kind::Request, 0);
    event->block = std::move(block);
    QCoreApplication::postEvent(worker_, event);
}

} // namespace skyvane
