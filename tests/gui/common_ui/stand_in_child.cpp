// A stand-in for a kit program in process tests. It writes the arguments it
// was given, one per line in UTF-8, to "<its own path>.args", and on POSIX to
// "<its own path>.group" whether it leads a process group of its own ("own")
// or runs in its caller's ("shared"). Then it ends by the signal whose number
// "<its own path>.kill" holds, if there is one (on Windows, with the status of
// an access violation, as a crashed program does), else with the exit code in
// "<its own path>.exit" (0 when that file is missing).

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace {

struct Invocation {
    std::filesystem::path self;
    std::vector<std::string> arguments; // UTF-8
};

#if defined(_WIN32)
std::string Utf8(const std::filesystem::path& text) {
    const std::u8string utf8 = text.u8string();
    return {utf8.begin(), utf8.end()};
}

// Windows hands main() its arguments in the system's code page, which cannot
// hold every name; the wide command line holds them all.
Invocation Read(int, char**) {
    Invocation invocation;
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    invocation.self = self;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
        invocation.arguments.push_back(Utf8(wide[i]));
    }
    LocalFree(wide);
    return invocation;
}
#else
Invocation Read(int argc, char** argv) {
    return {argv[0], std::vector<std::string>(argv + 1, argv + argc)};
}
#endif

std::filesystem::path Beside(const std::filesystem::path& self, const char* suffix) {
    return std::filesystem::path(self) += suffix;
}

} // namespace

int main(int argc, char** argv) {
    const Invocation invocation = Read(argc, argv);
    std::ofstream arguments(Beside(invocation.self, ".args"), std::ios::binary);
    for (const std::string& argument : invocation.arguments) {
        arguments << argument << '\n';
    }
    arguments.close();
#if !defined(_WIN32)
    std::ofstream(Beside(invocation.self, ".group")) << (getpgrp() == getpid() ? "own" : "shared");
#endif
    int signal = 0;
    if (std::ifstream(Beside(invocation.self, ".kill")) >> signal) {
#if defined(_WIN32)
        TerminateProcess(GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
#else
        std::raise(signal);
#endif
    }
    int code = 0;
    std::ifstream(Beside(invocation.self, ".exit")) >> code;
    return code;
}
