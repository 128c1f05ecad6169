// A stand-in for a kit program in process tests. It writes the arguments it
// was given, one per line, to "<its own path>.args", and on POSIX to
// "<its own path>.group" whether it leads a process group of its own ("own")
// or runs in its caller's ("shared"). Then it ends by the signal whose number
// "<its own path>.kill" holds, if there is one (on Windows, with the status of
// an access violation, as a crashed program does), else with the exit code in
// "<its own path>.exit" (0 when that file is missing).

#include <csignal>
#include <fstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    const std::string self = argv[0];
    std::ofstream arguments(self + ".args", std::ios::binary);
    for (int i = 1; i < argc; ++i) {
        arguments << argv[i] << '\n';
    }
    arguments.close();
#if !defined(_WIN32)
    std::ofstream(self + ".group") << (getpgrp() == getpid() ? "own" : "shared");
#endif
    int signal = 0;
    if (std::ifstream(self + ".kill") >> signal) {
#if defined(_WIN32)
        TerminateProcess(GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
#else
        std::raise(signal);
#endif
    }
    int code = 0;
    std::ifstream(self + ".exit") >> code;
    return code;
}
