#pragma once

// Stands in for Cordivo's current result window: keeps every LinkResult that
// the link thread posts through the result router, in arrival order.

#include "cordivo/transport/link_result_router.h"

#include <QObject>
#include <vector>

namespace kit::test {

class LinkResultCollector : public QObject {
public:
    std::vector<LinkResult> results;

protected:
    bool event(QEvent* event) override {
        if (event->type() == LinkResultEvent::kType) {
            results.push_back(static_cast<LinkResultEvent*>(event)->result());
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace kit::test
