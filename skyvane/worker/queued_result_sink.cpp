/*
 * Moves result blocks into the sink's thread: deliver posts a ResultEvent to this object, and
 * event() unwraps it there for the handler.
 */
#include "skyvane/worker/queued_result_sink.h"

#include "skyvane/worker/worker_event.h"

#include <QCoreApplication>

namespace skyvane {

QueuedResultSink::QueuedResultSink(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

void QueuedResultSink::deliver(MessageBlockPtr block) {
    QCoreApplication::postEvent(this, new ResultEvent(std::move(block)));
}

bool QueuedResultSink::event(QEvent* event) {
    if (event->type() != ResultEvent::type())
        return QObject::event(event);
    // The block is moved out, and Qt deletes the posted event after event() returns.
    handler_(std::move(static_cast<ResultEvent*>(event)->block));
    return true;
}

} // namespace skyvane
