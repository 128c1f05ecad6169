#include "cordivo/transport/transfer_program.h"

#include <QProcess>

namespace kit {
namespace {

constexpr int kStopGraceMs = 2000;

} // namespace

bool RunTransferProgram(const QString& program, const QString& portName, const QString& filePath,
                        const TransferProgramLimits& limits) {
    QProcess process;
    process.setProgram(program);
    process.setArguments({portName, filePath});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted()) {
        return false;
    }
    const int interval = static_cast<int>(limits.pollInterval.count());
    for (int poll = 0; poll < limits.pollLimit; ++poll) {
        if (process.state() == QProcess::NotRunning || process.waitForFinished(interval)) {
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1;
        }
    }
    // Asked to stop first, the program can tidy up (a receive removes its
    // partial file); one that does not stop at once is killed.
    process.terminate();
    if (!process.waitForFinished(kStopGraceMs)) {
        process.kill();
        process.waitForFinished();
    }
    return false;
}

} // namespace kit
