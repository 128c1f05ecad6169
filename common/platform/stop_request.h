#pragma once

// Whether a console program has been asked to stop, so it can end its work
// in order instead of dying in the middle: on POSIX SIGTERM or SIGINT; on
// Windows Ctrl+C, the closing of its console, or WM_CLOSE posted to its main
// thread (what a parent's QProcess::terminate() sends).

namespace kit {

// From now on the requests above are noted instead of ending the program.
void WatchForStopRequests();

// Whether a stop was requested since WatchForStopRequests(). On Windows,
// called from the main thread.
bool StopRequested();

} // namespace kit
