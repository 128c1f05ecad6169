#pragma once

// The base of Skyvane's six pages. A page is a widget laid out in its
// template; it receives worker results and progress texts while it is the
// active page (it is then the worker's ActiveView), and it searches by itself
// when the frame asks it to on a page switch.

#include "common/ui/enter_key.h"
#include "skyvane/pages/page_host.h"
#include "skyvane/worker/queued_result_sink.h"

#include <QWidget>

class QPushButton;

namespace skyvane {

class SkyvanePage : public QWidget {
    Q_OBJECT

public:
    explicit SkyvanePage(PageHost& host, QWidget* parent = nullptr);

    // Where the worker delivers while this page is active.
    ResultSink& Sink() { return sink_; }

    // The automatic search on a page switch: queued, so it runs after the
    // switch has completed.
    void PostAutoSearch();

    // A result or progress block in the user-interface thread.
    void Deliver(MessageBlockPtr block);

protected:
    virtual void AutoSearch() {}
    virtual void OnResult(const MessageBlock& result) = 0;

    PageHost& Host() { return host_; }
    // Shows the CP932 text of message `id` with the stop icon.
    void ShowStopMessage(int id);

    // Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z do nothing in `field`.
    void BlockClipboardKeys(QWidget& field);

    // The button Enter presses on this page while no push button has the
    // focus (a focused push button takes Enter itself).
    void SetDefaultButton(QPushButton* button);

private:
    PageHost& host_;
    QueuedResultSink sink_;
    QObject* clipboardKeyBlocker_ = nullptr;
    kit::ui::EnterKeyButtons* enterKeys_;
};

} // namespace skyvane
