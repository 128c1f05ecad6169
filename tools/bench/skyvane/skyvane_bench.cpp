// Benchmark of Skyvane's engine. Prints its figures; asserts nothing.
//   skyvane_bench search [rounds]  time from request to result minus the
//                                  2000 ms window, and CPU time, per search.
//                                  Broadcasts: runs only inside the test LAN.
//   skyvane_bench console          bytes on the wire per console line
//                                  (loopback only).

#include "skyvane/operations/device_operation.h"
#include "skyvane/worker/communicate_thread.h"
#include "skyvane/worker/console_socket.h"
#include "skyvane/worker/queued_result_sink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using namespace skyvane;

int SearchBench(int rounds) {
    if (std::getenv("TESTLAN_PC_NS") == nullptr) {
        std::fprintf(stderr, "skyvane_bench search broadcasts: run it through "
                             "tools/bench/skyvane/run_search_bench.sh (test LAN)\n");
        return 2;
    }
    CCommunicateThread worker;
    MessageBlockPtr result;
    QEventLoop loop;
    // The sink ignores kProgress blocks, so only a search's final result is stored; quitting
    // `loop` then returns control to the `loop.exec()` call below, which ends the round.
    QueuedResultSink sink([&](MessageBlockPtr block) {
        if (block->code == code::kProgress)
            return;
        result = std::move(block);
        loop.quit();
    });
    worker.setActiveView(&sink);
    if (!worker.start())
        return 1;
    std::printf("round  devices  overhead_ms  cpu_ms\n");
    for (int round = 1; round <= rounds; ++round) {
        // The result is cleared each round, so the device count printed comes only from this
        // round's reply; a null result prints 0.
        result.reset();
        QElapsedTimer wall;
        const std::clock_t cpuStart = std::clock();
        wall.start();
        worker.post(MessageBlock::make(code::kStartSearch));
        loop.exec();
        // The overhead column subtracts the fixed 2000 ms search window. For example, a result
        // after 2013.5 ms prints 13.50.
        const double elapsedMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
        const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        std::printf("%5d  %7zu  %11.2f  %6.2f\n", round, result ? result->devices.size() : 0,
                    elapsedMs - 2000.0, cpuMs);
    }
    worker.setActiveView(nullptr);
    worker.stop();
    return 0;
}

int ConsoleBench() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 1;
    QByteArray received;
    // Each accepted peer appends whatever it reads to the shared `received` buffer. The bytes
    // counted per line are therefore everything that reached the server from the socket.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer,
                         [&received, peer] { received += peer->readAll(); });
    });
    ConsoleSocket socket({[](std::string) {}, [] {}}, server.serverPort());
    socket.connectTo("127.0.0.1");
    QEventLoop settle;
    // The event loop runs for 100 ms first, so the connection can be accepted before any line is
    // timed.
    QTimer::singleShot(100, &settle, &QEventLoop::quit);
    settle.exec();
    std::printf("line                      n  bytes  ms\n");
    // The empty string is sent too. `n` is the text's length, and `bytes` is what arrived on the
    // wire, so their difference is the per-line framing that ConsoleLineBytes adds.
    for (const std::string text : {"quit", "reboot", "get wlan", "set ssid office-network-5", ""}) {
        received.clear();
        const std::string line = ConsoleLineBytes(text);
        QElapsedTimer wall;
        wall.start();
        socket.send(line);
        // `ms` times only the `send()` call. The 50 ms drain afterwards lets `readyRead` fill
        // `received` before its size is printed.
        const qint64 ms = wall.elapsed();
        QEventLoop drain;
        QTimer::singleShot(50, &drain, &QEventLoop::quit);
        drain.exec();
        std::printf("%-24s %2zu  %5lld  %lld\n", ("\"" + text + "\"").c_str(), text.size(),
                    static_cast<long long>(received.size()), static_cast<long long>(ms));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "search")
        return SearchBench(argc > 2 ? std::atoi(argv[2]) : 5);
    if (mode == "console")
        return ConsoleBench();
    std::fprintf(stderr, "usage: skyvane_bench search [rounds] | console\n");
    return 2;
}
