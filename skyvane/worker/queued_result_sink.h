#pragma once

// A result sink that lives in a Qt thread (usually the user-interface thread):
// blocks delivered from the worker are posted to it and handed to its handler
// in its own thread, in the order they were posted.

#include "skyvane/worker/result_sink.h"

#include <QObject>
#include <functional>

namespace skyvane {

class QueuedResultSink : public QObject, public ResultSink {
public:
    using Handler = std::function<void(MessageBlockPtr)>;
    explicit QueuedResultSink(Handler handler, QObject* parent = nullptr);

    void deliver(MessageBlockPtr block) override;

protected:
    bool event(QEvent* event) override;

private:
    Handler handler_;
};

} // namespace skyvane
