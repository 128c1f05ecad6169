#pragma once

// lrzsz's rz or sz at the far end of a serial line, for the transfer
// programs' tests and benchmark (POSIX only). The line is a pseudo-terminal
// whose near end is linked as <program directory>/COMn, where the transfer
// programs look for their port. lrzsz runs on a socket pair, and a relay
// thread carries the bytes between it and the line, so lrzsz's handling of
// its own terminal never touches the line; the relay can also damage the
// line at a chosen offset in one direction.

#include "cordivo/zmodem/frames.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kit::test {

struct LineFault {
    enum class Kind {
        None,
        Flip,   // one bit of the byte at `offset`
        Drop,   // `length` bytes from `offset`
        Pause,  // nothing passes from `offset` on for `pause`
        Cancel, // at `offset` the far end cancels (five CAN and more) and falls silent
    };
    Kind kind = Kind::None;
    bool towardLrzsz = false; // the direction: from the transfer program to lrzsz
    std::size_t offset = 0;   // counted in the bytes that direction carried
    std::size_t length = 0;
    std::chrono::milliseconds pause{0};
};

// Starts `argv` (no shell) in `workDir` with standard input and output on
// `stdio` and standard error on /dev/null; its process id, or -1.
inline pid_t SpawnOn(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                     int stdio) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if ((!workDir.empty() && ::chdir(workDir.c_str()) != 0) || ::dup2(stdio, 0) < 0 ||
            ::dup2(stdio, 1) < 0 || null < 0 || ::dup2(null, 2) < 0) {
            ::_exit(127);
        }
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return child;
}

// Waits up to `timeout` for `child`: its exit status, or -1 when it had to be
// killed or died of a signal. `usage` gets its CPU time when given.
inline int WaitForChild(pid_t child, std::chrono::milliseconds timeout, rusage* usage = nullptr) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    rusage own{};
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &own);
        if (done == child) {
            break;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= end) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &own);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (usage != nullptr) {
        *usage = own;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline double CpuSeconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class LrzszLine {
public:
    LrzszLine(const std::filesystem::path& programDir, int comPort)
        : link_(programDir / ("COM" + std::to_string(comPort))) {
        ::signal(SIGPIPE, SIG_IGN);
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0) {
            termios raw{};
            ::tcgetattr(slave_, &raw);
            ::cfmakeraw(&raw);
            ::tcsetattr(slave_, TCSANOW, &raw);
            std::error_code ec;
            std::filesystem::remove(link_, ec);
            std::filesystem::create_symlink(::ttyname(slave_), link_, ec);
        }
    }
    ~LrzszLine() {
        if (child_ > 0) {
            WaitForChild(child_, std::chrono::milliseconds(0));
        }
        stop_ = true;
        if (relay_.joinable()) {
            relay_.join();
        }
        for (const int fd : {master_, slave_, socket_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        std::error_code ec;
        std::filesystem::remove(link_, ec);
    }
    LrzszLine(const LrzszLine&) = delete;
    LrzszLine& operator=(const LrzszLine&) = delete;

    // The near end, for a program that opens the line as a terminal itself.
    int slave() const { return slave_; }

    // Starts lrzsz's `argv` in `workDir`, its line passing through `fault`.
    bool Start(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
               LineFault fault = {}) {
        int ends[2];
        if (master_ < 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
            return false;
        }
        child_ = SpawnOn(argv, workDir, ends[1]);
        ::close(ends[1]);
        socket_ = ends[0];
        fault_ = fault;
        relay_ = std::thread([this] { Relay(); });
        return child_ > 0;
    }

    // lrzsz's exit status, or -1 when it did not end within `timeout`.
    int Wait(std::chrono::milliseconds timeout) {
        const int status = WaitForChild(child_, timeout);
        child_ = -1;
        return status;
    }

private:
    using Clock = std::chrono::steady_clock;

    struct Direction {
        int from = -1;
        int to = -1;
        bool faulty = false;
        std::size_t carried = 0;
        std::string held;
        Clock::time_point heldUntil{};
        bool silent = false;
    };

    static void WriteAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n <= 0) {
                if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                    continue;
                }
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    void Pass(Direction& d, std::string_view bytes) {
        std::string out;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::size_t at = d.carried++;
            char c = bytes[i];
            if (d.silent) {
                continue;
            }
            if (d.faulty && at == fault_.offset) {
                if (fault_.kind == LineFault::Kind::Pause) {
                    d.held.assign(bytes.substr(i));
                    d.carried += bytes.size() - i - 1;
                    d.heldUntil = Clock::now() + fault_.pause;
                    break;
                }
                if (fault_.kind == LineFault::Kind::Cancel) {
                    out += zmodem::CancelSequence();
                    d.silent = true;
                    continue;
                }
                if (fault_.kind == LineFault::Kind::Flip) {
                    c = static_cast<char>(c ^ 0x10);
                }
            }
            if (d.faulty && fault_.kind == LineFault::Kind::Drop && at >= fault_.offset &&
                at < fault_.offset + fault_.length) {
                continue;
            }
            out += c;
        }
        WriteAll(d.to, out);
    }

    void Relay() {
        Direction toLine;
        toLine.from = socket_;
        toLine.to = master_;
        toLine.faulty = !fault_.towardLrzsz;
        Direction toLrzsz;
        toLrzsz.from = master_;
        toLrzsz.to = socket_;
        toLrzsz.faulty = fault_.towardLrzsz;
        char buffer[4096];
        while (!stop_) {
            Direction* directions[2] = {&toLine, &toLrzsz};
            pollfd fds[2];
            for (int k = 0; k < 2; ++k) {
                Direction& d = *directions[k];
                if (!d.held.empty() && Clock::now() >= d.heldUntil) {
                    WriteAll(d.to, std::exchange(d.held, {}));
                }
                fds[k] = {d.held.empty() ? d.from : -1, POLLIN, 0};
            }
            if (::poll(fds, 2, 20) <= 0) {
                continue;
            }
            for (int k = 0; k < 2; ++k) {
                if (fds[k].revents == 0) {
                    continue;
                }
                const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    if (k == 0) {
                        // lrzsz has ended; the line still takes what the near end
                        // sends, so its last bytes never wait in the terminal.
                        toLine.from = -1;
                        toLrzsz.to = -1;
                    }
                    continue;
                }
                if (directions[k]->to >= 0) {
                    Pass(*directions[k], std::string_view(buffer, static_cast<std::size_t>(n)));
                }
            }
        }
    }

    std::filesystem::path link_;
    int master_ = -1;
    int slave_ = -1;
    int socket_ = -1;
    pid_t child_ = -1;
    LineFault fault_;
    std::thread relay_;
    std::atomic<bool> stop_{false};
};

} // namespace kit::test
