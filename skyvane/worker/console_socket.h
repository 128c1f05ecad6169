#pragma once

// The console connection to a device (TCP port 23). Sends one byte per socket
// write and pauses after each complete line, so that by the next read the
// device's whole answer has normally arrived; reads arrive in chunks of at
// most 6143 bytes.

#include <QTcpSocket>
#include <functional>
#include <string>
#include <string_view>

namespace skyvane {

inline constexpr quint16 kConsolePort = 23;
inline constexpr qint64 kConsoleChunkBytes = 6143;
inline constexpr int kLinePauseMs = 400;

class ConsoleSocket : public QObject {
public:
    struct Handlers {
        std::function<void(std::string)> text;
        std::function<void()> closed;
    };
    ConsoleSocket(Handlers handlers, quint16 port = kConsolePort, int linePauseMs = kLinePauseMs);

    // Starts the connection; false when the address is not a dotted IPv4 text.
    bool connectTo(const std::string& ip);
    // Returns the number of bytes accepted; pauses after a full send.
    std::size_t send(std::string_view bytes);
    void close();

private:
    void readChunks();

    QTcpSocket socket_;
    Handlers handlers_;
    quint16 port_;
    int linePauseMs_;
};

} // namespace skyvane
