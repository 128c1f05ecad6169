// Wall time of a settings save of N display commands against a device
// simulator, divided by the waits the console demands (400 ms after each of
// the N + 3 lines sent: user name, password, the commands, "quit"). A ratio
// near 1 means the save adds almost nothing to those waits.
//
//   skyvane_save_bench IP [N...]     (run it inside the test LAN; see run.sh)

#include "common/text/cp932.h"
#include "skyvane/operations/save_settings_operation.h"
#include "skyvane/worker/communicate_thread.h"
#include "skyvane/worker/queued_result_sink.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: skyvane_save_bench IP [N...]\n");
        return 2;
    }
    const std::string ip = argv[1];
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {1, 5, 20, 50};

    const auto folder =
        std::filesystem::temp_directory_path() /
        ("skyvane-save-bench-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(folder);

    using namespace skyvane;
    bool ok = false;
    int message = 0;
    QueuedResultSink sink([&](MessageBlockPtr block) {
        if (block->code == code::kProgress)
            return;
        ok = block->ok;
        message = block->messageId;
        app.quit();
    });
    CCommunicateThread worker;
    worker.registerOperation(code::kStartSaveSettings, [&](OperationPort& port) {
        return std::make_unique<SaveSettingsOperation>(port, folder);
    });
    worker.setActiveView(&sink);
    if (!worker.start())
        return 1;

    std::printf("%8s %10s %10s %8s\n", "commands", "wall_ms", "waits_ms", "ratio");
    int status = 0;
    for (const int n : counts) {
        std::ofstream dlf(folder / "Skyvane.dlf", std::ios::binary | std::ios::trunc);
        dlf << "APST_V100\r\n";
        for (int i = 0; i < n; ++i)
            dlf << (i % 2 ? "get ssid\r\n" : "get radius\r\n");
        dlf << "APST_V100\r\n";
        dlf.close();

        auto block = MessageBlock::make(code::kStartSaveSettings);
        block->request = ConsoleRequest{1, ip, "admin", "pw", "APbench.txt", 0};
        const auto begin = std::chrono::steady_clock::now();
        worker.post(std::move(block));
        app.exec();
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        const double waits = 400.0 * (n + 3);
        if (!ok) {
            std::printf("%8d failed with message %d\n", n, message);
            status = 1;
            continue;
        }
        std::printf("%8d %10.0f %10.0f %8.3f\n", n, wall, waits, wall / waits);
        std::fflush(stdout);
    }
    worker.setActiveView(nullptr);
    worker.stop();
    std::filesystem::remove_all(folder);
    return status;
}
