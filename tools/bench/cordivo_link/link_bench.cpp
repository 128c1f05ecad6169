// Figures of the serial link thread against a handset on a pseudo-terminal:
//   - idle CPU of a connected link (health checks included), in % of one core;
//   - delay from the last byte of a handset reply to the LinkResult arriving
//     in the result window on the user-interface thread.
// Usage: cordivo_link_bench [idle seconds (default 60)] [round trips (default 100)]

#include "cordivo/transport/usb_thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace kit;

// A handset frame built here, apart from the product's own frame code.
std::string HandsetFrame(const std::string& code, const std::string& payload) {
    // Frame layout by offset: STX, three spaces, a four-digit length at 4, a fixed 12-byte field,
    // the code at 20, eight more bytes, the payload and ETX; with the payload "00010000" that is
    // 41 bytes, so the length becomes "0041".
    std::string frame = "\x02   0000USB_00000000" + code + "0000    " + payload + "\x03";
    char length[8];
    std::snprintf(length, sizeof length, "%04zu", frame.size());
    frame.replace(4, 4, length);
    // The check byte XORs every byte from STX through ETX and follows ETX, outside the counted
    // length.
    char bcc = 0;
    for (const char c : frame) {
        bcc = static_cast<char>(bcc ^ c);
    }
    return frame + bcc;
}

// Answers login, health check and logout; notes when each reply's last byte left.
class Handset {
public:
    // The thread starts in the initializer list; master_ and stop_ are declared before thread_, so
    // they are set before Run reads them.
    explicit Handset(int master) : master_(master), thread_([this] { Run(); }) {}
    // The join may wait up to the one-second select timeout before Run sees stop_.
    ~Handset() {
        stop_ = true;
        thread_.join();
    }
    // Steady-clock ticks stamped just before each reply is written, read by the Window on the
    // user-interface thread.
    std::atomic<Clock::rep> lastReply{0};

private:
    void Run() {
        std::string pending;
        char buffer[1024];
        while (!stop_) {
            // One wake-up a second at most, so the handset adds next to no load.
            fd_set read;
            FD_ZERO(&read);
            FD_SET(master_, &read);
            timeval wait{1, 0};
            if (::select(master_ + 1, &read, nullptr, nullptr, &wait) <= 0) {
                continue;
            }
            // A read can end mid-frame or hold several frames, so bytes gather in pending and are
            // parsed only when a frame is whole.
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) {
                continue;
            }
            pending.append(buffer, static_cast<std::size_t>(n));
            for (;;) {
                const auto stx = pending.find('\x02');
                // Eight bytes from STX are needed before the length field at stx+4 can be read.
                if (stx == std::string::npos || pending.size() < stx + 8) {
                    break;
                }
                const std::size_t length =
                    std::strtoul(pending.substr(stx + 4, 4).c_str(), nullptr, 10);
                // The counted length runs from STX through ETX; one more byte is the check byte,
                // which is not verified here.
                if (pending.size() < stx + length + 1) {
                    break;
                }
                const std::string code = pending.substr(stx + 20, 4);
                // Drops any bytes before STX and the whole frame with its check byte.
                pending.erase(0, stx + length + 1);
                std::string reply;
                // Requests 0301, 0305 and 0303 get replies 0302, 0306 and 0304; any other code is
                // consumed without a reply.
                if (code == "0301") {
                    reply = HandsetFrame("0302", "00010000"
                                                 "0123456789AB");
                } else if (code == "0305") {
                    reply = HandsetFrame("0306", "00010000");
                } else if (code == "0303") {
                    reply = HandsetFrame("0304", "00010000");
                }
                if (!reply.empty()) {
                    lastReply = Clock::now().time_since_epoch().count();
                    (void)!::write(master_, reply.data(), reply.size());
                }
            }
        }
    }

    int master_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class Window : public QObject {
public:
    std::vector<double> delaysMs;
    Handset* handset = nullptr;
    int results = 0;
    int awaited = 0;
    QEventLoop* loop = nullptr;

protected:
    // Only link result events are counted; each one's delay is measured from the latest reply
    // stamp, in ms where the steady clock counts nanoseconds.
    bool event(QEvent* event) override {
        if (event->type() != LinkResultEvent::kType) {
            return QObject::event(event);
        }
        const auto now = Clock::now().time_since_epoch().count();
        delaysMs.push_back(static_cast<double>(now - handset->lastReply.load()) / 1e6);
        // The loop quits once the awaited count is reached; with no loop set, results are still
        // recorded.
        if (++results >= awaited && loop != nullptr) {
            loop->quit();
        }
        return true;
    }
};

// User plus system time of the whole process, so the handset thread's own work counts in the idle
// figure.
double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// If the results have already arrived, the loop is not entered; otherwise it runs until the count
// is met or 10 s pass, and a timeout is not reported to the caller.
void WaitFor(Window& window, int results) {
    QEventLoop loop;
    window.awaited = results;
    window.loop = &loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (window.results < results) {
        loop.exec();
    }
    // Cleared so that a later result does not quit a loop that has left scope.
    window.loop = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // atoi gives 0 for text that is not a number, which means no idle time or no round trips.
    const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const int roundTrips = argc > 2 ? std::atoi(argv[2]) : 100;

    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 2;
    }
    // Raw mode on the slave lets frame bytes such as STX, ETX and the check byte pass without line
    // processing.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    char templ[] = "/tmp/cordivo-bench-XXXXXX";
    const std::string directory = std::string(::mkdtemp(templ)) + "/";
    // The slave appears as COM1 in a temporary directory, the directory given to the link along
    // with port 1.
    std::filesystem::create_symlink(::ttyname(slave), directory + "COM1");

    Handset handset(master);
    Window window;
    window.handset = &handset;
    LinkResultRouter router;
    router.SetCurrentResultWindow(&window);
    LinkSession session;
    session.programDirectory = directory;
    StartEvent start;
    int exitCode = 0;
    {
        CUsbThread link({&session, &router, &start, false, std::nullopt},
                        SerialLinkConfig{1, directory, {}});
        link.start();
        start.Wait();

        // Each pair is one connect and one disconnect, with one result each; 100 round trips give
        // 50 pairs, and an odd count drops one.
        for (int i = 0; i < roundTrips / 2; ++i) {
            link.Post({LINK_CONNECT, 0, 0});
            WaitFor(window, window.results + 1);
            link.Post({LINK_DISCONNECT, 0, 0});
            WaitFor(window, window.results + 1);
        }
        // Login replies and logout replies separately: a logout also closes the port.
        std::vector<double> delays;
        std::vector<double> logoutDelays;
        // Results alternate between connect and disconnect, so even indexes are login replies and
        // odd ones are logout replies.
        for (std::size_t i = 0; i < window.delaysMs.size(); ++i) {
            (i % 2 == 0 ? delays : logoutDelays).push_back(window.delaysMs[i]);
        }
        std::sort(delays.begin(), delays.end());
        std::sort(logoutDelays.begin(), logoutDelays.end());

        link.Post({LINK_CONNECT, 0, 0});
        WaitFor(window, window.results + 1);
        // Any result counted after this point, during the idle period, is reported as unexpected.
        const int before = window.results;
        const double cpuBefore = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop idle;
        QTimer::singleShot(idleSeconds * 1000, Qt::PreciseTimer, &idle, &QEventLoop::quit);
        idle.exec();
        const double cpu = CpuSeconds() - cpuBefore;
        const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;

        const auto print = [](const char* what, const std::vector<double>& values) {
            if (!values.empty()) {
                // Reads from sorted values: with 50 replies, the median is index 25 and the 95th
                // is index 47.
                std::printf("reply-to-result delay, %s, %zu replies: median %.3f ms, 95th %.3f ms, "
                            "max %.3f ms (goal <= 5 ms)\n",
                            what, values.size(), values[values.size() / 2],
                            values[values.size() * 95 / 100], values.back());
            }
        };
        print("login \"0302\"", delays);
        print("logout \"0304\"", logoutDelays);
        std::printf("idle CPU of a connected link over %.1f s: %.4f %% of one core "
                    "(goal <= 0.1 %%; %d unexpected results)\n",
                    seconds, 100.0 * cpu / seconds, window.results - before);
        // No login delay at all, as with fewer than two round trips, marks the run as failed.
        if (delays.empty()) {
            exitCode = 1;
        }
        link.Post({LINK_DISCONNECT, 0, 0});
        WaitFor(window, window.results + 1);
    }
    std::filesystem::remove_all(directory);
    ::close(slave);
    ::close(master);
    return exitCode;
}
