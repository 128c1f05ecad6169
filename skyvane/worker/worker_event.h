#pragma once

// The events posted to the worker thread: requests and cancel from the views,
// timer ticks, received datagrams, console text and console close. Each event
// owns what it carries; it is freed after handling, or with the queue.

#include "skyvane/operations/message_block.h"
#include "skyvane/protocol/discovery_codec.h"

#include <QEvent>
#include <cstdint>
#include <string>

namespace skyvane {

class WorkerEvent : public QEvent {
public:
    enum class Kind { Request, TimerTick, Datagram, ConsoleText, ConsoleClosed, Stop };

    static QEvent::Type type() {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    WorkerEvent(Kind eventKind, std::uint64_t operationSerial)
        : QEvent(type()), kind(eventKind), serial(operationSerial) {}

    Kind kind;
    // The operation an event of a socket or the timer belongs to; events left
    // over from an operation that has ended are dropped.
    std::uint64_t serial;
    // Timer ticks: the run of the operation's timer that produced the tick.
    std::uint64_t timerRun = 0;
    MessageBlockPtr block;
    DiscoveryReply datagram;
    std::string text;
    int closeCode = 0;
};

// Sink-side event carrying one result or progress block.
class ResultEvent : public QEvent {
public:
    static QEvent::Type type() {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    explicit ResultEvent(MessageBlockPtr b) : QEvent(type()), block(std::move(b)) {}
    MessageBlockPtr block;
};

} // namespace skyvane
