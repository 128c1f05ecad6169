/*
 * Tests DebugTrace and ReadTraceRegistry. The values passed to DebugTrace decide where each Trace
 * line goes: with a base port of 0 it goes to per-channel FRAME1_P*.log files; with an address and
 * port it goes as a UDP datagram to base plus channel. Either way the text is cut to 512 bytes.
 * TraceKey redirects system-scope settings to the test folder and clears the "SC" group around
 * each test.
 */
#include "common/qt/debug_trace.h"
#include "tests/support/temp_dir.h"

#include <QHostAddress>
#include <QSettings>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace kit {
namespace {

using test::TempDir;

QString ToQ(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

TEST(DebugTrace, FilesOnlyWhenNoBasePort) {
    TempDir dir;
    DebugTrace trace(0, TraceRegistryValues{"", 0, 1}, ToQ(dir.path()));
    trace.Trace("first", 0);
    trace.Trace(std::string(600, 'y'), 0);
    trace.Trace("elsewhere", 2);
    trace.Trace("nowhere", 3);
    const std::string p1 = dir.Read("FRAME1_P1.log");
    ASSERT_EQ(std::count(p1.begin(), p1.end(), '\n'), 2);
    // Each line carries a 14-byte prefix before its text.
    EXPECT_EQ(p1.substr(14, 6), "first\n");
    // The first line ends at offset 20 (14 + 6). The 600-byte text becomes a 512-byte line before
    // its newline.
    EXPECT_EQ(p1.find('\n', 20) - 20, 512u); // the long line holds 512 bytes
    EXPECT_EQ(dir.Read("FRAME1_P2.log").substr(14), "elsewhere\n");
    // Read gives "" for a missing file as well, so channel 3 wrote nothing.
    EXPECT_EQ(dir.Read("FRAME1_P3.log"), "");
}

TEST(DebugTrace, DatagramToTheChannelPortAndNoFiles) {
    TempDir dir;
    QUdpSocket monitor;
    ASSERT_TRUE(monitor.bind(QHostAddress::LocalHost, 0));
    // Trace on channel 2 sends to base + 2, the port the monitor is bound to.
    const int base = monitor.localPort() - 2; // channel 2 lands on the bound port
    DebugTrace trace(0, TraceRegistryValues{"127.0.0.1", base, 0}, ToQ(dir.path()));
    trace.Trace(std::string(600, 'z'), 2);
    ASSERT_TRUE(monitor.waitForReadyRead(2000));
    QByteArray datagram(static_cast<int>(monitor.pendingDatagramSize()), '\0');
    monitor.readDatagram(datagram.data(), datagram.size());
    EXPECT_EQ(datagram.size(), 512);
    // A fileOut of 0 means no log file may appear in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The machine's trace key: on Linux a settings file below the test's folder,
// on Windows (Wine) the registry key itself, emptied before and after.
class TraceKey {
public:
    explicit TraceKey(const std::filesystem::path& folder) {
        // On Linux this points system-scope native settings at the test folder, so the machine's
        // own key stays untouched.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, ToQ(folder));
        Clear();
    }
    ~TraceKey() { Clear(); }
    void Set(const QString& name, const QVariant& value) {
        Key().setValue(QStringLiteral("SC/") + name, value);
    }

private:
    static QSettings Key() {
        return QSettings(TraceRegistryFormat(), QSettings::SystemScope,
                         QStringLiteral("Velder Corporation"), QStringLiteral("OVN"));
    }
    static void Clear() { Key().remove(QStringLiteral("SC")); }
};

TEST(DebugTrace, RegistryValuesThroughNativeSettings) {
    TempDir dir;
    TraceKey key(dir.path());
    EXPECT_EQ(ReadTraceRegistry().basePort, 0);
    key.Set(QStringLiteral("DebugTraceBasePort"), 7000);
    key.Set(QStringLiteral("DebugTraceFileOut"), 1);
    TraceRegistryValues values = ReadTraceRegistry();
    // A port without an address still reads as 0, so nothing would be sent.
    EXPECT_EQ(values.basePort, 0); // the address is missing: no datagrams
    EXPECT_EQ(values.fileOut, 1);
    key.Set(QStringLiteral("DebugTraceAddress"), QStringLiteral("10.1.2.3"));
    values = ReadTraceRegistry();
    EXPECT_EQ(values.address, "10.1.2.3");
    EXPECT_EQ(values.basePort, 7000);
}

} // namespace
} // namespace kit
