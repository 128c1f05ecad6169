/*
 * Carries link results from any thread onto the router's thread as posted events. On delivery, a
 * fresh copy is sent synchronously to whichever window is current at that moment.
 */
#include "cordivo/transport/link_result_router.h"

#include <QCoreApplication>

namespace kit {

void LinkResultRouter::PostResult(const LinkResult& result) {
    QCoreApplication::postEvent(this, new LinkResultEvent(result));
}

bool LinkResultRouter::event(QEvent* event) {
    if (event->type() != LinkResultEvent::kType) {
        return QObject::event(event);
    }
    if (current_) {
        LinkResultEvent forwarded(static_cast<LinkResultEvent*>(event)->result());
        QCoreApplication::sendEvent(current_, &forwarded);
    }
    return true;
}

} // namespace kit
