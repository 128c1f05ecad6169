#pragma once

// What Cordivo's dialogs share for one run: the command line, the session
// with the link thread, the result router, the way to post link requests and
// the end flag (1: the run failed, the exit code will be -2).

#include "cordivo/forms/command_line.h"
#include "cordivo/link/link_session.h"
#include "cordivo/transport/link_result_router.h"

#include <functional>

namespace kit {

struct CordivoRun {
    CordivoCommandLine commandLine;
    LinkSession* session = nullptr;
    LinkResultRouter* router = nullptr;
    std::function<void(const LinkRequest&)> post; // to the link thread
    int endFlag = 0;
};

} // namespace kit
