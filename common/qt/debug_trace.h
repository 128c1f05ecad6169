#pragma once

// The handset link's debug trace: each line goes as a datagram to a monitoring
// PC and/or to log files, as the registry values say. Created by a link thread
// at its start when DEBUG_FLG is 1, and used only on that thread. Every
// failure (registry, socket, send, file) is silent.
//
// The registry values live under "Software\Velder Corporation\OVN\SC" of the
// machine. Through QSettings' native system scope that is the registry key on
// Windows and, on Linux, the group [SC] of "/etc/xdg/Velder Corporation/OVN.conf"
// (DebugTraceAddress, DebugTraceBasePort, DebugTraceFileOut).

#include <QSettings>
#include <QString>
#include <QUdpSocket>
#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace kit {

struct TraceRegistryValues {
    std::string address; // at most 64 bytes
    int basePort = 0;    // 0: no datagrams
    int fileOut = 0;     // 0: no log files
};

// Where the registry values lie: on Windows the registry's 32-bit view, which
// the system's other (32-bit) programs read and write.
QSettings::Format TraceRegistryFormat();

// Reads the three registry values; a value that cannot be read counts as
// missing (address empty and basePort 0 unless both of those read).
TraceRegistryValues ReadTraceRegistry();

class DebugTrace {
public:
    // OpenTrace(offset): prepares datagrams and log files; log files are opened
    // for appending in `logDirectory` (the current directory by default).
    DebugTrace(int offset, const TraceRegistryValues& values,
               const QString& logDirectory = QString());
    static std::unique_ptr<DebugTrace> Open(int offset);

    // Writes one line on channel 0, 2 or 4; other channels write nothing.
    void Trace(std::string_view text, int channel);

private:
    QString address_;
    int basePort_ = 0;
    std::array<int, 3> ports_{};
    std::unique_ptr<QUdpSocket> socket_;
    std::array<std::unique_ptr<std::ofstream>, 3> files_;
};

} // namespace kit
