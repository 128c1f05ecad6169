#pragma once

// Results of the link thread reach "the current result window": the dialog
// that is in front. The link thread posts each result to the router, which
// lives on the user-interface thread for the whole run and hands the result
// to whichever window is current when it arrives. Only the user-interface
// thread reads or changes the current window, so no lock is needed.

#include "cordivo/link/link_types.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

namespace kit {

// The event that carries one LinkResult (the window message WM_USER+4).
class LinkResultEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 4);
    explicit LinkResultEvent(const LinkResult& result) : QEvent(kType), result_(result) {}
    const LinkResult& result() const { return result_; }

private:
    LinkResult result_;
};

class LinkResultRouter : public QObject {
public:
    using QObject::QObject;

    // User-interface thread only. A window that goes away stops being current.
    void SetCurrentResultWindow(QObject* window) { current_ = window; }
    QObject* CurrentResultWindow() const { return current_; }

    // Any thread: queue a result for the current window.
    void PostResult(const LinkResult& result);

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QObject> current_;
};

} // namespace kit
