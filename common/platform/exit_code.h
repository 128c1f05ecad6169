#pragma once

// A child program's exit code as the caller must read it. Cordivo reports
// success as 1 and failure as -2; a POSIX exit status carries only 8 bits, so
// -2 arrives as 254 and is read back as a signed byte. On Windows the full
// 32-bit code arrives and is taken as it is.

namespace kit {

constexpr int SignedExitCode(int status) {
#if defined(_WIN32)
    return status;
#else
    const int low = status & 0xFF;
    return low >= 128 ? low - 256 : low;
#endif
}

// How a program the kit started ended. A crashed program (ended by a signal on
// POSIX, by an unhandled exception on Windows) gave no exit code of its own:
// whatever number the system reports then says nothing about its work.
struct ProgramEnd {
    enum class Kind { NotStarted, Exited, Crashed };
    Kind kind = Kind::NotStarted;
    int exitCode = 0; // the signed exit code of an Exited program

    static constexpr ProgramEnd Exited(int code) { return {Kind::Exited, code}; }
    static constexpr ProgramEnd Crashed() { return {Kind::Crashed, 0}; }
    bool operator==(const ProgramEnd&) const = default;
};

} // namespace kit
