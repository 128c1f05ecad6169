#pragma once

// One run of Cordivo: read the command line and the shared settings, start
// the link thread of the mode and wait until it is ready, run the main
// dialog, stop the link thread and report the outcome as the exit code.

#include "cordivo/transport/link_thread.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// How long start-up waits for the link thread to report its start.
inline constexpr std::chrono::milliseconds kLinkStartLimit{10000};

struct CordivoStartOptions {
    std::chrono::milliseconds linkStartLimit = kLinkStartLimit;
    // Test seam: makes the link thread in place of the mode's own.
    std::function<std::unique_ptr<LinkThread>(const LinkThread::Options&)> makeLink;
};

// `arguments` without the program name, as the system hands them over (see
// ParseCordivoCommandLine). Needs a
// QApplication. Returns 1 or -2; -2 with message 106 (modes 0 and 1) when the
// link thread does not start or does not report its start in time.
int RunCordivo(const std::vector<std::u16string>& arguments, const CordivoStartOptions& start = {});

} // namespace kit
