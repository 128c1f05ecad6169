/*
 * Gives tests three ways to reach the system: Cli runs skyvane-cli as a child process and returns
 * its exit code and both output streams, RunOperation posts one request to an in-process worker
 * and spins a local event loop until a result arrives, and SimLog parses a simulator's JSON-lines
 * log. SetUp decides from the environment whether any of them runs at all.
 */
#pragma once

// The fixture of the tests that run inside a private test LAN
// (tools/testlan/testlan.sh): skips outside it, runs skyvane-cli and a real
// worker, reads the simulators' request logs.

#include "login_probe_operation.h"
#include "skyvane/worker/communicate_thread.h"
#include "skyvane/worker/queued_result_sink.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace skyvane {

class TestLan : public ::testing::Test {
protected:
    void SetUp() override {
        // TESTLAN_PC_NS marks the test LAN; TESTLAN_SKIP only supplies the skip reason and falls
        // back to a hint when unset.
        if (std::getenv("TESTLAN_PC_NS") == nullptr) {
            const char* reason = std::getenv("TESTLAN_SKIP");
            GTEST_SKIP() << "not inside the test LAN: "
                         << (reason ? reason : "run through tools/testlan/testlan.sh");
        }
    }

    struct Run {
        int exitCode = -1;
        QString out, err;
    };

    // With interruptAfterMs at 0 or more, the process gets SIGINT after that many milliseconds
    // (200 sleeps 200 ms, then interrupts); the default -1 lets it run to its end, bounded by the
    // 30 s wait.
    static Run Cli(const QStringList& arguments, int interruptAfterMs = -1) {
        QProcess process;
        process.start(QStringLiteral(SKYVANE_CLI), arguments);
        EXPECT_TRUE(process.waitForStarted());
        if (interruptAfterMs >= 0) {
            QThread::msleep(static_cast<unsigned long>(interruptAfterMs));
            ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        }
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Lines the simulator at `name` logged, as JSON objects.
    static std::vector<QJsonObject> SimLog(const char* name) {
        // The path is TESTLAN_DIR + "/" + name + ".jsonl", so "ap2" reads <dir>/ap2.jsonl; a file
        // that does not open yields an empty list rather than a failure.
        QFile file(QString::fromLocal8Bit(std::getenv("TESTLAN_DIR")) + QStringLiteral("/") +
                   QString::fromLatin1(name) + QStringLiteral(".jsonl"));
        std::vector<QJsonObject> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                lines.push_back(QJsonDocument::fromJson(line).object());
        return lines;
    }

    // Runs one request on a real worker and returns every block it posted,
    // progress first, result last.
    static std::vector<MessageBlockPtr> RunOperation(MessageBlockPtr request,
                                                     double timeScale = 0.1) {
        WorkerConfig config;
        config.timeScale = timeScale;
        CCommunicateThread worker(config);
        // Only kStartSaveSettings gets a factory here, and it builds the login probe.
        worker.registerOperation(code::kStartSaveSettings, [](OperationPort& port) {
            return std::make_unique<testing::LoginProbeOperation>(port);
        });
        std::vector<MessageBlockPtr> blocks;
        QEventLoop loop;
        QueuedResultSink sink([&](MessageBlockPtr block) {
            // Any block whose code is not kProgress counts as the result and ends the loop, so
            // blocks keeps posting order with the result last.
            const bool done = block->code != code::kProgress;
            blocks.push_back(std::move(block));
            if (done)
                loop.quit();
        });
        // The sink is set before start and cleared before stop, bracketing the whole run.
        worker.setActiveView(&sink);
        EXPECT_TRUE(worker.start());
        worker.post(std::move(request));
        // The 30 s timer ends the loop even if no result arrives; the caller then gets only
        // progress blocks, or none.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        worker.setActiveView(nullptr);
        worker.stop();
        return blocks;
    }
};

} // namespace skyvane
