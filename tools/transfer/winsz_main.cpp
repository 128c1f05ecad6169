// Winsz COMn "path": sends the file at `path` to the handset over the serial
// port with ZMODEM under its own name, escaping every control character on
// the line. Exit code 1 on success, 2 for a bad call, port or file, 3 when
// the transfer fails or the handset declines the file.

#include "common/platform/atomic_file.h"
#include "common/platform/path_text.h"
#include "common/platform/stop_request.h"
#include "common/text/cp932.h"
#include "cordivo/zmodem/sender.h"
#include "tools/transfer/serial_line.h"
#include "tools/transfer/transfer_run.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using namespace kit::transfer;

namespace {

// The name as the handset reads names: CP932 bytes.
std::string NameOnTheLine(const fs::path& path) {
    const fs::path name = path.filename();
    return kit::Utf16ToCp932(name.u16string()).value_or(kit::PathToUtf8(name));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int comPort = arguments.size() == 3 ? ParseComPortName(arguments[1].toStdString()) : 0;
    if (comPort == 0 || arguments[2].isEmpty()) {
        std::fprintf(stderr, "usage: Winsz COMn path\n");
        return kBadCall;
    }
    const fs::path source(arguments[2].toStdU16String());
    std::error_code ec;
    std::optional<std::string> body;
    if (fs::is_regular_file(source, ec)) {
        body = kit::ReadWholeFile(source);
    }
    if (!body) {
        std::fprintf(stderr, "Winsz: cannot read %s\n", kit::PathToUtf8(source).c_str());
        return kBadCall;
    }
    kit::WatchForStopRequests();
    kit::SerialPort port;
    std::string error;
    if (!OpenSerialLine(port, comPort, error)) {
        std::fprintf(stderr, "Winsz: %s\n", error.c_str());
        return kBadCall;
    }
    kit::zmodem::SenderOptions options;
    options.escapeAllControls = true;
    kit::zmodem::Sender sender(NameOnTheLine(source), std::move(*body), options, SessionClock());
    switch (RunSession(port, sender)) {
    case kit::zmodem::Status::Complete:
        return kSuccess;
    case kit::zmodem::Status::Skipped:
        std::fprintf(stderr, "Winsz: the handset declined the file\n");
        return kFailed;
    default:
        std::fprintf(stderr, "Winsz: %s\n", sender.failure().c_str());
        return kFailed;
    }
}
