#pragma once

// The serial handset of the Cordivo tests: the simulator of tools/handset_sim
// behind a COM link in the test's program directory, with the transfer
// programs beside it. A test target with this takes
// kit_serial_handset_test() in CMake, which names the simulator and the
// folder of the built transfer programs.

#include "common/platform/program_directory.h"
#include "tests/support/wait_until.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace kit::test {

// The first of `tools` this machine does not have; empty when it has all.
inline std::string MissingTool(std::initializer_list<const char*> tools) {
    for (const char* tool : tools) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return tool;
        }
    }
    return {};
}

// Copies the transfer programs (Winlrz, Winsz) where the serial link looks
// for them: beside its COM link.
inline void CopyTransferPrograms(const std::filesystem::path& programDir) {
    for (const char* program : {"Winlrz", "Winsz"}) {
        std::filesystem::copy_file(std::filesystem::path(KIT_PROGRAM_DIR) /
                                       ProgramFileName(program),
                                   programDir / ProgramFileName(program));
    }
}

// The simulator on COM`comPort` of `programDir`. Its `store` is the handset's
// file system: what it serves on a fetch and, below "received/", what it got.
// It is told to quit when the test is done with it.
class HandsetSimulator {
public:
    HandsetSimulator(const std::filesystem::path& programDir, int comPort,
                     const std::filesystem::path& store)
        : arguments_{QStringLiteral(KIT_HANDSET_SIM),
                     QStringLiteral("--dir"),
                     QString::fromStdString(programDir.string()),
                     QStringLiteral("--com"),
                     QString::number(comPort),
                     QStringLiteral("--store"),
                     QString::fromStdString(store.string())} {}
    ~HandsetSimulator() {
        if (process_.state() != QProcess::NotRunning) {
            Knob("quit");
            if (!process_.waitForFinished(3000)) {
                Unplug();
            }
        }
    }
    HandsetSimulator(const HandsetSimulator&) = delete;
    HandsetSimulator& operator=(const HandsetSimulator&) = delete;

    // Starts it with `extra` arguments; whether it is ready within 5 seconds.
    bool Start(const QStringList& extra = {}) {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral("python3"), arguments_ + extra);
        // Python starts slowly on a busy machine.
        return Says("READY", 20000);
    }

    // Waits until it printed a line starting with `event` after the line that
    // the previous call found.
    bool Says(const char* event, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            Drain();
            for (; checked_ < lines_.size(); ++checked_) {
                if (lines_[checked_].startsWith(QLatin1String(event))) {
                    ++checked_;
                    return true;
                }
            }
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) {
                return false;
            }
            process_.waitForReadyRead(50);
            QCoreApplication::processEvents();
        }
    }

    // Keeps what it printed, waiting up to `waitMs` for more.
    void Drain(int waitMs = 0) {
        if (waitMs > 0) {
            process_.waitForReadyRead(waitMs);
        }
        while (process_.canReadLine()) {
            lines_.push_back(QString::fromUtf8(process_.readLine()).trimmed());
        }
    }

    // One line of its knobs (see tools/handset_sim).
    void Knob(const char* text) {
        process_.write(QByteArray(text) + '\n');
        process_.waitForBytesWritten(1000);
    }

    // The USB handset is unplugged: its end of the line disappears.
    void Unplug() {
        process_.kill();
        process_.waitForFinished();
    }

    std::string Errors() { return process_.readAllStandardError().toStdString(); }
    const std::vector<QString>& lines() const { return lines_; }

private:
    QStringList arguments_;
    QProcess process_;
    std::vector<QString> lines_;
    std::size_t checked_ = 0;
};

} // namespace kit::test
