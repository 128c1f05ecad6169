// A save batch over simulated access points on the batch queue and the
// worker pool, as a page runs it, W blocks at once. Run it inside the test LAN
// (run.sh; the end-to-end test uses it too).
//
//   skyvane_parallel_batch save WIDTH FOLDER COMMANDS IP...
//       one batch; save files "AP<ip>.txt" in FOLDER; one line per row.
//   skyvane_parallel_batch bench COMMANDS IP...
//       batches over 1, 5 and 20 of the devices (as many as given), each with
//       W = 1 and W = N; prints wall time ÷ the slowest single device's
//       mandated waits (400 ms after each of the COMMANDS + 3 console lines)
//       and the CPU time per device.

#include "skyvane/forms/batch_queue.h"
#include "skyvane/operations/save_settings_operation.h"
#include "skyvane/worker/communicate_pool.h"
#include "skyvane/worker/queued_result_sink.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace skyvane;

struct BatchFigures {
    bool finished = false;
    double wallMs = 0;
    double cpuMs = 0;
    std::vector<std::string> lines; // "IP OK|NG" in the order rows were marked
};

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void WriteCommandList(const std::filesystem::path& folder, int commands) {
    std::ofstream dlf(folder / "Skyvane.dlf", std::ios::binary | std::ios::trunc);
    dlf << "APST_V100\r\n";
    static const char* const kDisplay[] = {"get ssid", "get radius", "get main", "get frequency"};
    for (int i = 0; i < commands; ++i)
        dlf << kDisplay[i % 4] << "\r\n";
    dlf << "APST_V100\r\n";
}

BatchFigures RunSaveBatch(QCoreApplication& app, const std::vector<std::string>& ips,
                          std::size_t width, const std::filesystem::path& folder) {
    BatchFigures figures;
    CCommunicatePool pool(WorkerConfig{}, width);
    pool.registerOperation(code::kStartSaveSettings, [folder](OperationPort& port) {
        return std::make_unique<SaveSettingsOperation>(port, folder);
    });
    // The options page's rule: an access point's failure stops the batch.
    BatchQueue queue([](const BatchRow& row, int) { return row.kind == "AP"; }, width);
    for (const std::string& ip : ips) {
        auto block = MessageBlock::make(code::kStartSaveSettings);
        block->request = ConsoleRequest{1, ip, "admin", "pw", "AP" + ip + ".txt", 0};
        queue.Enqueue({ip, "AP"}, std::move(block));
    }
    QueuedResultSink sink([&](MessageBlockPtr block) {
        if (block->code == code::kProgress)
            return;
        BatchStep step = queue.OnResult(*block);
        for (const BatchMark& mark : step.marks)
            figures.lines.push_back(mark.row.ip + (mark.ok ? " OK" : " NG"));
        for (BatchPost& post : step.posts)
            pool.post(std::move(post.block));
        if (step.outcome == BatchStep::Outcome::Finished ||
            step.outcome == BatchStep::Outcome::Stopped) {
            figures.finished = step.outcome == BatchStep::Outcome::Finished;
            app.quit();
        }
    });
    pool.setActiveView(&sink);
    if (!pool.start())
        return figures;
    const double cpuBefore = ProcessCpuMs();
    const auto begin = std::chrono::steady_clock::now();
    for (BatchPost& post : queue.Start())
        pool.post(std::move(post.block));
    app.exec();
    figures.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    figures.cpuMs = ProcessCpuMs() - cpuBefore;
    pool.setActiveView(nullptr);
    pool.stop();
    return figures;
}

int Save(QCoreApplication& app, std::size_t width, const std::filesystem::path& folder,
         int commands, const std::vector<std::string>& ips) {
    std::filesystem::create_directories(folder);
    WriteCommandList(folder, commands);
    const BatchFigures figures = RunSaveBatch(app, ips, width, folder);
    for (const std::string& line : figures.lines)
        std::printf("%s\n", line.c_str());
    return figures.finished && figures.lines.size() == ips.size() ? 0 : 1;
}

int Bench(QCoreApplication& app, int commands, const std::vector<std::string>& ips) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("skyvane-parallel-bench-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(folder);
    WriteCommandList(folder, commands);
    const double waits = 400.0 * (commands + 3);
    std::printf("%8s %6s %10s %10s %8s %14s\n", "devices", "W", "wall_ms", "waits_ms", "ratio",
                "cpu_ms/device");
    int status = 0;
    for (const std::size_t devices : {std::size_t{1}, std::size_t{5}, std::size_t{20}}) {
        if (devices > ips.size())
            break;
        const std::vector<std::string> some(ips.begin(), ips.begin() + devices);
        for (const std::size_t width : {std::size_t{1}, devices}) {
            const BatchFigures figures = RunSaveBatch(app, some, width, folder);
            if (!figures.finished) {
                std::printf("%8zu %6zu failed\n", devices, width);
                status = 1;
                continue;
            }
            std::printf("%8zu %6zu %10.0f %10.0f %8.3f %14.1f\n", devices, width, figures.wallMs,
                        waits, figures.wallMs / waits,
                        figures.cpuMs / static_cast<double>(devices));
            std::fflush(stdout);
            if (devices == 1)
                break; // W = 1 and W = N are the same batch
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 5 && args[0] == "save")
        return Save(app, std::stoul(args[1]), args[2], std::stoi(args[3]),
                    {args.begin() + 4, args.end()});
    if (args.size() >= 3 && args[0] == "bench")
        return Bench(app, std::stoi(args[1]), {args.begin() + 2, args.end()});
    std::fprintf(stderr, "usage: skyvane_parallel_batch save WIDTH FOLDER COMMANDS IP...\n"
                         "       skyvane_parallel_batch bench COMMANDS IP...\n");
    return 2;
}
