#include "tools/transfer/run_zmodem.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace kit::transfer {
namespace {

// Written to by the stop signals' handler, watched by the relay: -1 until
// StopOnTermination() has run.
int stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
    errno = saved;
}

bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Copies bytes both ways until the child closes its end; then lets the line
// send everything that is still queued. When the line goes away the child's
// input ends, so a program that waits for the handset gives up instead of
// waiting on a line that poll keeps reporting as hung up. Returns false when
// a stop signal ended the relay.
bool Pump(int lineFd, int childFd) {
    char buffer[4096];
    bool lineOpen = true;
    for (;;) {
        pollfd fds[3] = {
            {childFd, POLLIN, 0}, {lineOpen ? lineFd : -1, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return true;
        }
        if (fds[2].revents != 0) {
            return false;
        }
        if (fds[0].revents != 0) {
            const ssize_t n = ::read(childFd, buffer, sizeof buffer);
            if (n <= 0) {
                break; // the program has ended
            }
            if (!WriteAll(lineFd, buffer, n)) {
                break;
            }
        }
        if (lineOpen && fds[1].revents != 0) {
            const ssize_t n = ::read(lineFd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                lineOpen = false;
                ::shutdown(childFd, SHUT_WR);
            } else if (!WriteAll(childFd, buffer, n)) {
                break;
            }
        }
    }
    ::tcdrain(lineFd);
    return true;
}

} // namespace

void StopOnTermination() {
    if (stopPipe[0] >= 0 || ::pipe(stopPipe) != 0) {
        return;
    }
    for (const int fd : stopPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    ::fcntl(stopPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// lrzsz purges its terminal as it ends, which on a real line can discard its
// own last bytes or the handset's next frame. The program therefore talks to
// a socket pair, and this process moves the bytes between it and the line.
bool RunZmodem(const std::vector<std::string>& arguments, int lineFd,
               const std::string& workDirectory) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
        return false;
    }
    ::signal(SIGPIPE, SIG_IGN);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (child == 0) {
#if defined(__linux__)
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        if (!workDirectory.empty() && ::chdir(workDirectory.c_str()) != 0) {
            ::_exit(127);
        }
        const int null = ::open("/dev/null", O_WRONLY);
        if (::dup2(ends[1], 0) < 0 || ::dup2(ends[1], 1) < 0 || null < 0 || ::dup2(null, 2) < 0) {
            ::_exit(127);
        }
        ::close(ends[0]);
        ::close(ends[1]);
        ::close(lineFd);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    const bool relayed = Pump(lineFd, ends[0]);
    ::close(ends[0]);
    if (!relayed) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return relayed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace kit::transfer
