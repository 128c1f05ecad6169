#pragma once

// Where the worker sends results and progress: the view that is active at the
// moment of the post. deliver() is called on the worker thread; an
// implementation hands the block over to its own thread (the block's ownership
// goes with it).

#include "skyvane/operations/message_block.h"

namespace skyvane {

class ResultSink {
public:
    virtual ~ResultSink() = default;
    virtual void deliver(MessageBlockPtr block) = 0;
};

} // namespace skyvane
