// Skyvane on a PC with two network interfaces on two separate LANs and no
// default route: each broadcast goes out of both interfaces, so the search
// finds the access point of each LAN (one of them outside the PC's subnet) and
// an IP change by MAC reaches the second LAN. Runs only inside the LAN that
// testlan.sh builds with --lan2 and --no-default-route.

#include "skyvane/worker/discovery_socket.h"
#include "test_lan.h"

#include <QJsonArray>
#include <QMutex>
#include <QMutexLocker>
#include <QTest>
#include <set>

namespace skyvane {
namespace {

constexpr char kLan1Mac[] = "0080451201a1"; // 10.77.0.11 on LAN 1
constexpr char kLan2Mac[] = "0080451202b2"; // 192.168.50.21 on LAN 2

class TwoLans : public TestLan {
protected:
    // A command of the PC namespace (the test runs in it).
    static void Shell(const QString& command) {
        QProcess shell;
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        ASSERT_TRUE(shell.waitForFinished(10000));
        ASSERT_EQ(shell.exitCode(), 0)
            << command.toStdString() << ": " << shell.readAllStandardError().toStdString();
    }
};

TEST_F(TwoLans, SearchGoesOutOfBothInterfacesAndListsEachDeviceOnce) {
    const Run run =
        Cli({QStringLiteral("--verbose"), QStringLiteral("search"), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    std::multiset<QString> macs;
    for (const QJsonValue device : QJsonDocument::fromJson(run.out.toUtf8()).array())
        macs.insert(device[QStringLiteral("mac")].toString());
    EXPECT_EQ(macs, (std::multiset<QString>{QLatin1String(kLan1Mac), QLatin1String(kLan2Mac)}))
        << run.out.toStdString();
    // The debug output names both interfaces; the JSON above stayed clean.
    EXPECT_TRUE(run.err.contains(QStringLiteral("eth0 (10.77.0.2)"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("eth1 (10.88.0.2)"))) << run.err.toStdString();
    // Each LAN's device heard the search from the PC's address on that LAN.
    const auto searchSenders = [](const char* sim) {
        std::set<QString> senders;
        for (const QJsonObject& line : SimLog(sim))
            if (line[QStringLiteral("event")] == QStringLiteral("search"))
                senders.insert(line[QStringLiteral("sender")].toString());
        return senders;
    };
    EXPECT_EQ(searchSenders("ap1"), std::set<QString>{QStringLiteral("10.77.0.2")});
    EXPECT_EQ(searchSenders("ap2"), std::set<QString>{QStringLiteral("10.88.0.2")});
}

TEST_F(TwoLans, IpChangeByMacReachesTheDeviceOnTheSecondLan) {
    auto request = MessageBlock::make(code::kStartIpChange);
    request->request = IpChangeRequest{kLan2Mac, "2", "10.88.0.21", "255.255.255.0", "10.88.0.1"};
    const auto blocks = RunOperation(std::move(request));
    ASSERT_FALSE(blocks.empty());
    EXPECT_TRUE(blocks.back()->ok) << blocks.back()->messageId;
    EXPECT_EQ(blocks.back()->text, kLan2Mac);
    const auto log = SimLog("ap2");
    const auto change = std::find_if(log.begin(), log.end(), [](const QJsonObject& o) {
        return o[QStringLiteral("event")] == QStringLiteral("ipchange");
    });
    ASSERT_NE(change, log.end());
    EXPECT_EQ((*change)[QStringLiteral("ip")], QStringLiteral("10.88.0.21"));
}

// What the discovery socket's debug output said.
QMutex logMutex;
QStringList logLines;
void CollectLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    QMutexLocker lock(&logMutex);
    logLines.push_back(text);
}

TEST_F(TwoLans, InterfaceGoneBetweenListingAndSendingIsSkipped) {
    // A veth pair with both ends here: up, running and able to broadcast.
    Shell(QStringLiteral("ip link add vanish0 type veth peer name vanish1 && "
                         "ip addr add 10.66.0.2/24 dev vanish0 && ip link set vanish1 up && "
                         "ip link set vanish0 up"));
    QLoggingCategory::setFilterRules(QStringLiteral("skyvane.discovery.debug=true"));
    logLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectLog);

    std::set<std::string> found;
    DiscoverySocket socket(kDefaultDiscoveryPort, [&](DiscoveryReply reply) {
        if (reply.Is(Command::SearchReply))
            found.insert(MacText(SearchReplyMac(reply)));
    });
    ASSERT_TRUE(socket.open()); // lists vanish0 with the others
    Shell(QStringLiteral("ip link del vanish0"));
    EXPECT_TRUE(socket.send(BuildSearchRequest(), {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return found.size() == 2; }, 3000));

    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules({});
    EXPECT_EQ(found, (std::set<std::string>{kLan1Mac, kLan2Mac}));
    const QString log = logLines.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("skipped vanish0 (10.66.0.2)"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("went out of eth0 (10.77.0.2), eth1 (10.88.0.2)")))
        << log.toStdString();
}

TEST_F(TwoLans, NoInterfaceThatCanBroadcastFailsTheSearch) {
    // A network namespace of its own with nothing but its loopback (down).
    QProcess process;
    process.start(QStringLiteral("unshare"),
                  {QStringLiteral("--net"), QStringLiteral(SKYVANE_CLI), QStringLiteral("search")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("105 ネットワークへの接続に失敗しました。")))
        << err.toStdString();
}

} // namespace
} // namespace skyvane
