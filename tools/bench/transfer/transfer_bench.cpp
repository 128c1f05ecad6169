// Figures of the transfer programs on a pseudo-terminal, with lrzsz at the
// far end (through the same relay the tests use):
//   - throughput of Winlrz receiving from sz against rz receiving from sz,
//     and of Winsz sending to rz against sz sending to rz (sz escaping every
//     control character, as Winsz does), as a ratio (above 1: ours is faster);
//     near-end lrzsz runs as the transfer programs ran it before (relayed);
//   - CPU time (user + system) of each near-end program per MiB (for lrzsz
//     without its relay).
// Usage: transfer_bench [MiB (default 4)] [runs (default 3)]

#include "common/platform/program_directory.h"
#include "tests/support/lrzsz_line.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace kit::test;
using namespace std::chrono_literals;

constexpr int kComPort = 1;

struct Figures {
    double seconds = 0;
    double cpuSeconds = 0;
    bool whole = false;
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// lrzsz at the near end as the kit's transfer programs ran it before they
// had their own ZMODEM: on a socket pair, with a relay to the line that ends
// when lrzsz does, so that lrzsz's handling of its terminal stays off the line.
pid_t SpawnRelayed(const std::vector<std::string>& argv, const fs::path& workDir, int line,
                   std::thread& relay) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
        return -1;
    }
    const pid_t child = SpawnOn(argv, workDir, ends[1]);
    ::close(ends[1]);
    relay = std::thread([socket = ends[0], line] {
        char buffer[4096];
        for (;;) {
            pollfd fds[2] = {{socket, POLLIN, 0}, {line, POLLIN, 0}};
            if (::poll(fds, 2, 100) <= 0) {
                continue;
            }
            for (int k = 0; k < 2; ++k) {
                if (fds[k].revents == 0) {
                    continue;
                }
                const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
                if (n <= 0 && k == 0) {
                    ::close(socket);
                    return;
                }
                if (n > 0) {
                    [[maybe_unused]] const ssize_t written =
                        ::write(fds[1 - k].fd, buffer, static_cast<std::size_t>(n));
                }
            }
        }
    });
    return child;
}

// One transfer: `near` runs in `nearDir` on the line's near end (a transfer
// program, or lrzsz relayed to it),
// `far` is lrzsz in `farDir` behind the relay. The body must end up in `received`.
Figures Measure(const fs::path& dir, const std::vector<std::string>& near, bool nearIsLrzsz,
                const fs::path& nearDir, const std::vector<std::string>& far,
                const fs::path& farDir, const fs::path& received, const std::string& body) {
    std::error_code ec;
    fs::remove(received, ec);
    LrzszLine line(dir, kComPort);
    const int null = ::open("/dev/null", O_RDWR);
    std::thread relay;
    const pid_t program = nearIsLrzsz ? SpawnRelayed(near, nearDir, line.slave(), relay)
                                      : SpawnOn(near, nearDir, null);
    // Both ends start their clocks when both are up.
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    line.Start(far, farDir);
    rusage usage{};
    const int status = WaitForChild(program, 300s, &usage);
    if (relay.joinable()) {
        relay.join();
    }
    line.Wait(30s);
    ::close(null);
    Figures figures;
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.cpuSeconds = CpuSeconds(usage);
    const int success = nearIsLrzsz ? 0 : 1;
    figures.whole = status == success && Read(received) == body;
    return figures;
}

Figures Median(std::vector<Figures> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Figures& a, const Figures& b) { return a.seconds < b.seconds; });
    Figures median = runs[runs.size() / 2];
    median.whole = std::all_of(runs.begin(), runs.end(), [](const Figures& f) { return f.whole; });
    return median;
}

} // namespace

int main(int argc, char** argv) {
    const int mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    char pattern[] = "/tmp/transfer-bench-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    for (const char* name : {"Winlrz", "Winsz"}) {
        fs::copy_file(fs::path(KIT_PROGRAM_DIR) / kit::ProgramFileName(name),
                      dir / kit::ProgramFileName(name));
    }
    // "tx" holds what the near end sends, "rx" gets what it receives; the
    // same for lrzsz at the far end in "far-tx" and "far-rx".
    for (const char* sub : {"tx", "rx", "far-tx", "far-rx"}) {
        fs::create_directories(dir / sub);
    }
    std::string body(static_cast<std::size_t>(mib) << 20, '\0');
    std::mt19937 random(1);
    for (char& byte : body) {
        byte = static_cast<char>(random()); // every byte value, as a compressed file has them
    }
    std::ofstream(dir / "tx" / "body.bin", std::ios::binary) << body;
    std::ofstream(dir / "far-tx" / "body.bin", std::ios::binary) << body;

    struct Case {
        const char* what;
        std::vector<std::string> ours;
        std::vector<std::string> lrzsz;
        fs::path nearDir;
        std::vector<std::string> far;
        fs::path farDir;
    };
    const std::vector<Case> cases = {
        {"receive (Winlrz vs rz, from sz)",
         {(dir / "Winlrz").string(), "COM1", (dir / "rx" / "body.bin").string()},
         {"rz", "--binary", "--quiet"},
         dir / "rx",
         {"sz", "--binary", "--quiet", "body.bin"},
         dir / "far-tx"},
        {"send (Winsz vs sz --escape, to rz)",
         {(dir / "Winsz").string(), "COM1", (dir / "tx" / "body.bin").string()},
         {"sz", "--binary", "--escape", "--quiet", "body.bin"},
         dir / "tx",
         {"rz", "--binary", "--quiet"},
         dir / "far-rx"},
    };
    std::printf("%d MiB of random bytes over a pseudo-terminal, median of %d runs\n", mib, runs);
    int exitCode = 0;
    for (const Case& c : cases) {
        std::vector<Figures> ours;
        std::vector<Figures> theirs;
        const fs::path received =
            (c.nearDir == dir / "rx" ? dir / "rx" : dir / "far-rx") / "body.bin";
        for (int run = 0; run < runs; ++run) {
            ours.push_back(Measure(dir, c.ours, false, c.nearDir, c.far, c.farDir, received, body));
            theirs.push_back(
                Measure(dir, c.lrzsz, true, c.nearDir, c.far, c.farDir, received, body));
        }
        const Figures mine = Median(ours);
        const Figures lrzsz = Median(theirs);
        const double perMiB = 1.0 / mib;
        std::printf("%s:\n  ours  %.2f s (%.0f KiB/s), CPU %.1f ms/MiB%s\n"
                    "  lrzsz %.2f s (%.0f KiB/s), CPU %.1f ms/MiB%s\n"
                    "  throughput ratio ours/lrzsz %.2f\n",
                    c.what, mine.seconds, mib * 1024.0 / mine.seconds,
                    1000.0 * mine.cpuSeconds * perMiB, mine.whole ? "" : " (NOT WHOLE)",
                    lrzsz.seconds, mib * 1024.0 / lrzsz.seconds, 1000.0 * lrzsz.cpuSeconds * perMiB,
                    lrzsz.whole ? "" : " (NOT WHOLE)", lrzsz.seconds / mine.seconds);
        if (!mine.whole || !lrzsz.whole) {
            exitCode = 1;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return exitCode;
}
