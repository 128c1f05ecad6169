#include "common/platform/stop_request.h"

#include <csignal>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace kit {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

} // namespace

#if defined(_WIN32)

namespace {

BOOL WINAPI OnConsoleEvent(DWORD) {
    stopRequested = 1;
    return TRUE;
}

} // namespace

void WatchForStopRequests() {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    // The first look creates the thread's message queue, so a WM_CLOSE
    // posted to it from now on is kept for the next look.
    StopRequested();
}

bool StopRequested() {
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
        stopRequested = 1;
    }
    return stopRequested != 0;
}

#else

namespace {

void OnStopSignal(int) {
    stopRequested = 1;
}

} // namespace

void WatchForStopRequests() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() {
    return stopRequested != 0;
}

#endif

} // namespace kit
