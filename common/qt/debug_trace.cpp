/*
 * Reads the trace settings from the machine's system-scope settings and builds a DebugTrace from
 * them. For each line, it stamps the time, sends the line as a UDP datagram and appends it to a
 * per-channel log file. TraceChannelIndex turns a channel number into an index into the
 * three-entry ports_ and files_ arrays, so both outputs use the same slot for a channel. Either
 * output stays off when its setting is 0.
 */
#include "common/qt/debug_trace.h"

#include "common/qt/qt_text.h"
#include "common/trace/trace_line.h"

#include <QDateTime>
#include <QDir>
#include <QHostAddress>
#include <QSettings>

namespace kit {
namespace {

constexpr std::size_t kAddressMax = 64;

} // namespace

// The system's other programs are 32-bit Windows programs: on 64-bit Windows
// the key they read lies in the registry's 32-bit view (WOW6432Node), which
// this 64-bit program has to ask for.
QSettings::Format TraceRegistryFormat() {
#if defined(_WIN32)
    return QSettings::Registry32Format;
#else
    return QSettings::NativeFormat;
#endif
}

TraceRegistryValues ReadTraceRegistry() {
    TraceRegistryValues values;
    {
        QSettings key(TraceRegistryFormat(), QSettings::SystemScope,
                      QStringLiteral("Velder Corporation"), QStringLiteral("OVN"));
        key.beginGroup(QStringLiteral("SC"));
        bool portOk = false;
        const QVariant address = key.value(QStringLiteral("DebugTraceAddress"));
        const int port = key.value(QStringLiteral("DebugTraceBasePort")).toInt(&portOk);
        if (address.isValid() && portOk) {
            values.address = address.toString().toStdString().substr(0, kAddressMax);
            values.basePort = port;
        }
        // A missing DebugTraceFileOut reads as 0, which turns log files off.
        values.fileOut = key.value(QStringLiteral("DebugTraceFileOut"), 0).toInt();
    }
    return values;
}

DebugTrace::DebugTrace(int offset, const TraceRegistryValues& values, const QString& logDirectory) {
    if (values.basePort != 0) {
        address_ = QString::fromStdString(values.address);
        basePort_ = values.basePort;
        ports_ = TraceChannelPorts(values.basePort, offset);
        socket_ = std::make_unique<QUdpSocket>();
    }
    if (values.fileOut != 0) {
        // With no names there are no files. A file that fails to open leaves its slot null, and
        // that channel then writes no file.
        if (const auto names = TraceLogFileNames(offset)) {
            const QDir directory(logDirectory.isEmpty() ? QDir::currentPath() : logDirectory);
            for (std::size_t i = 0; i < names->size(); ++i) {
                auto file = std::make_unique<std::ofstream>(
                    ToPath(directory.filePath(QString::fromStdString((*names)[i]))),
                    std::ios::app | std::ios::binary);
                if (*file) {
                    files_[i] = std::move(file);
                }
            }
        }
    }
}

std::unique_ptr<DebugTrace> DebugTrace::Open(int offset) {
    // Passes no log directory, so files go to the current directory.
    return std::make_unique<DebugTrace>(offset, ReadTraceRegistry());
}

void DebugTrace::Trace(std::string_view text, int channel) {
    const auto index = TraceChannelIndex(channel);
    if (!index) {
        return;
    }
    const QTime now = QTime::currentTime();
    const std::string line =
        FormatTraceLine({now.hour(), now.minute(), now.second(), now.msec()}, text);
    if (basePort_ != 0 && socket_) {
        const QHostAddress destination(address_);
        // An address that does not parse gives a null QHostAddress, and then no datagram is sent.
        if (!destination.isNull()) {
            socket_->writeDatagram(line.data(), static_cast<qint64>(line.size()), destination,
                                   static_cast<quint16>(ports_[*index]));
        }
    }
    if (auto& file = files_[*index]) {
        *file << line << '\n';
        // Flushing after each line keeps the file current if the program ends abruptly.
        file->flush();
    }
}

} // namespace kit
