// The connection diagram's figures:
//
//   skyvane_diagram_bench build [ROUNDS]
//       the time to build one band's text from 100 station lists of 30
//       entries each (the most a band keeps), under 100 access points of
//       ten main units: the fastest and the median of ROUNDS builds.
//   skyvane_diagram_bench run ACCESS_POINTS [ROUNDS]
//       the wall time of a whole diagram run (both bands, as the page and
//       skyvane-cli run it) on the LAN, divided by its mandated windows: a 2 s
//       search per band, and 2 s for each access point that does not mark its
//       last reply (none, with the simulator of run.sh). Run it inside the test
//       LAN with run.sh.

#include "skyvane/forms/diagram_run.h"
#include "skyvane/operations/connection_diagram.h"
#include "skyvane/worker/communicate_thread.h"
#include "skyvane/worker/queued_result_sink.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace skyvane;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

MacAddress Mac(int group, int n) {
    return {0x00,
            0x80,
            0x45,
            static_cast<std::uint8_t>(group),
            static_cast<std::uint8_t>(n >> 8),
            static_cast<std::uint8_t>(n)};
}

// 100 access points with a station and a handset each in the search; every
// list holds those two, 18 unknown handsets and 10 terminals behind the station.
int Build(int rounds) {
    std::vector<DeviceRecord> devices;
    std::vector<StationList> lists;
    for (int ap = 0; ap < 100; ++ap) {
        DeviceRecord accessPoint;
        accessPoint.kind = kKindDualBandAccessPoint;
        accessPoint.mac = MacText(Mac(1, ap));
        accessPoint.ip = "10.1.0." + std::to_string(ap + 1);
        accessPoint.systemName = "AP-" + std::to_string(ap);
        accessPoint.mainUnit = "MU" + std::to_string(ap % 10);
        DeviceRecord station = accessPoint;
        station.kind = kKindStation;
        station.mac = MacText(Mac(2, ap));
        station.secondMac = MacText(Mac(9, ap));
        DeviceRecord handset = station;
        handset.kind = kKindHandset;
        handset.mac = MacText(Mac(3, ap));
        devices.insert(devices.end(), {accessPoint, station, handset});

        StationList list{Mac(1, ap), {}};
        list.entries.push_back({StationEntry::kStation, Mac(2, ap), Mac(1, ap)});
        list.entries.push_back({StationEntry::kHandset, Mac(3, ap), Mac(1, ap)});
        for (int i = 0; i < 18; ++i)
            list.entries.push_back({StationEntry::kHandset, Mac(4, ap * 32 + i), Mac(1, ap)});
        for (int i = 0; i < 10; ++i)
            list.entries.push_back({StationEntry::kTerminal, Mac(5, ap * 32 + i), Mac(2, ap)});
        lists.push_back(std::move(list));
    }
    // Wall and processor time: on a busy machine the wall time also counts
    // the time the build waited for a processor.
    std::vector<double> times, cpu;
    std::size_t size = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto begin = Clock::now();
        const std::clock_t cpuBegin = std::clock();
        size = BuildConnectionDiagram(devices, lists).size();
        cpu.push_back(1000.0 * static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC);
        times.push_back(Milliseconds(begin));
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%8s %8s %10s %10s %10s %14s\n", "lists", "entries", "bytes", "best_ms",
                "median_ms", "median_cpu_ms");
    std::printf("%8d %8d %10zu %10.2f %10.2f %14.2f\n", 100, 30, size, times.front(),
                times[times.size() / 2], cpu[cpu.size() / 2]);
    return 0;
}

int Run(QCoreApplication& app, int accessPoints, int rounds) {
    std::optional<DiagramRun::Outcome> last;
    DiagramRun run;
    CCommunicateThread worker;
    QueuedResultSink sink([&](MessageBlockPtr block) {
        auto outcome = run.OnResult(*block);
        if (!outcome)
            return;
        if (outcome->next)
            worker.post(std::move(outcome->next));
        else {
            last = std::move(outcome);
            app.quit();
        }
    });
    worker.setActiveView(&sink);
    if (!worker.start())
        return 1;
    // Both bands' search windows; every simulated access point marks its last reply.
    const double mandated = 2 * 2000.0;
    std::printf("%13s %10s %10s %8s\n", "access_points", "wall_ms", "windows_ms", "ratio");
    int status = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto begin = Clock::now();
        worker.post(run.Start());
        app.exec();
        const double wall = Milliseconds(begin);
        if (!last || last->message != 0) {
            std::printf("failed with message %d\n", last ? last->message : -1);
            status = 1;
            break;
        }
        std::printf("%13d %10.0f %10.0f %8.3f\n", accessPoints, wall, mandated, wall / mandated);
        std::fflush(stdout);
    }
    worker.setActiveView(nullptr);
    worker.stop();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "build")
        return Build(argc > 2 ? std::atoi(argv[2]) : 20);
    if (mode == "run" && argc > 2)
        return Run(app, std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : 3);
    std::fprintf(stderr, "usage: skyvane_diagram_bench build [ROUNDS]\n"
                         "       skyvane_diagram_bench run ACCESS_POINTS [ROUNDS]\n");
    return 2;
}
