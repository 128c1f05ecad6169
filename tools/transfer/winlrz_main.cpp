// Winlrz COMn "path": receives one file body from the handset over the serial
// port with ZMODEM and stores it at `path`. The name the handset gives the
// file is not used. The body is kept until the whole file has arrived and
// then replaces the target in one step (written beside it, renamed over it),
// so a failed or stopped transfer leaves no half file under the target name.
// Exit code 1 on success, 2 for a bad call or port, 3 when the transfer or
// storing the file fails.

#include "common/platform/atomic_file.h"
#include "common/platform/stop_request.h"
#include "cordivo/zmodem/receiver.h"
#include "tools/transfer/serial_line.h"
#include "tools/transfer/transfer_run.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using namespace kit::transfer;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int comPort = arguments.size() == 3 ? ParseComPortName(arguments[1].toStdString()) : 0;
    if (comPort == 0 || arguments[2].isEmpty()) {
        std::fprintf(stderr, "usage: Winlrz COMn path\n");
        return kBadCall;
    }
    const fs::path target(arguments[2].toStdU16String());
    // The target's folder is made first, as the work folders are.
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
    }
    // Cordivo stops a transfer that outlives its limit; the handset is told.
    kit::WatchForStopRequests();
    kit::SerialPort port;
    std::string error;
    if (!OpenSerialLine(port, comPort, error)) {
        std::fprintf(stderr, "Winlrz: %s\n", error.c_str());
        return kBadCall;
    }
    kit::zmodem::Receiver receiver({}, SessionClock());
    if (RunSession(port, receiver) != kit::zmodem::Status::Complete) {
        std::fprintf(stderr, "Winlrz: %s\n", receiver.failure().c_str());
        return kFailed;
    }
    port.Close();
    if (!kit::ReplaceFileAtomically(target, receiver.body())) {
        std::fprintf(stderr, "Winlrz: cannot store the file\n");
        return kFailed;
    }
    return kSuccess;
}
