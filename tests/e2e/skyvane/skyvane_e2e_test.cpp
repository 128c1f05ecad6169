// Skyvane's engine against simulated devices on a private test LAN: searches,
// IP change, firmware trigger and console login through the real worker
// thread and skyvane-cli. Runs only inside the LAN that testlan.sh builds.

#include "test_lan.h"

#include <QJsonArray>

namespace skyvane {
namespace {

// Returns a null document when the text does not parse; the caller checks for that.
QJsonDocument Json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text));
}

// Removes every device's "password" from a search's JSON array.
QJsonDocument WithoutPasswords(const QJsonDocument& devices) {
    // Rebuilds the array with each object's "password" key removed and every other key kept.
    QJsonArray out;
    for (const QJsonValue& device : devices.array()) {
        QJsonObject object = device.toObject();
        object.remove(QStringLiteral("password"));
        out.append(object);
    }
    return QJsonDocument(out);
}

TEST_F(TestLan, CliSearchListsEveryKindWithEveryField) {
    const Run run = Cli(
        {QStringLiteral("search"), QStringLiteral("--json"), QStringLiteral("--with-passwords")});
    // On failure the CLI's stderr is printed, to show why.
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Grouped by kind name (AP, AP2, IPCL, ST), each group by IP.
    const QJsonDocument expected = Json(R"([
      {"kind": 1, "kindName": "AP", "bands": "a  ", "mac": "0080451200a1", "dhcp": "0",
       "ip": "10.77.0.11", "mask": "255.255.255.0", "gateway": "10.77.0.1",
       "systemName": "会議室AP", "ssidA": "office-a", "ssidBG": "", "mainUnit": "MU01",
       "password": "pw", "user": "admin", "signal": 6, "version": "V2.10"},
      {"kind": 8, "kindName": "AP2", "bands": "abg", "mac": "0080451200b2", "dhcp": "1",
       "ip": "10.77.0.12", "mask": "255.255.255.0", "gateway": "", "systemName": "2F-Q",
       "ssidA": "q-a", "ssidBG": "q-bg", "mainUnit": "MU02", "password": "qq", "user": "root",
       "signal": 7, "version": "V3.0"},
      {"kind": 9, "kindName": "IPCL", "bands": "  g", "mac": "0080451200d4", "dhcp": "0",
       "ip": "10.77.0.14", "mask": "255.255.255.0", "gateway": "", "systemName": "IPCL-7",
       "ssidA": "", "ssidBG": "phone-net", "mainUnit": "", "password": "", "user": "",
       "signal": 0, "version": "H1.2"},
      {"kind": 2, "kindName": "ST", "bands": "  g", "mac": "0080451200c3", "dhcp": "0",
       "ip": "10.77.0.13", "mask": "255.255.255.0", "gateway": "10.77.0.1",
       "systemName": "倉庫ST", "ssidA": "office-a", "ssidBG": "", "mainUnit": "",
       "password": "st", "user": "admin", "signal": 3, "version": "S1.0"}
    ])");
    // A typo in the literal would give a null document, and comparing against it would test
    // nothing.
    ASSERT_FALSE(expected.isNull());
    // Both sides are parsed before comparing, so spacing and key order in the CLI output do not
    // matter.
    EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8()), expected) << run.out.toStdString();
    // The progress text goes to stderr, which leaves stdout as pure JSON.
    EXPECT_TRUE(run.err.contains(QStringLiteral("装置を検索中です")));

    // Without --with-passwords the console passwords are left out.
    const Run plain = Cli({QStringLiteral("search"), QStringLiteral("--json")});
    // Same search without the flag. The only difference allowed is the missing "password" keys.
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(plain.out.toUtf8()), WithoutPasswords(expected))
        << plain.out.toStdString();
}

TEST_F(TestLan, CliFirmwareResultsAndExitCodes) {
    // FTP values come from the settings file.
    const QString settings =
        QString::fromLocal8Bit(std::getenv("TESTLAN_DIR")) + QStringLiteral("/Skyvane.ini");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "abc" is stored scrambled as "345".
    file.write("[FTP]\r\nSRVNAME=10.77.0.50\r\nUSRNAME=ftpuser\r\nPWD=345\r\nIMGPATH=/fw\r\n");
    file.close();
    // The shared arguments end with --ip, so each run only appends the target address.
    const QStringList common{QStringLiteral("--settings"),   settings,
                             QStringLiteral("firmware"),     QStringLiteral("--mac"),
                             QStringLiteral("0080451200A1"), QStringLiteral("--file"),
                             QStringLiteral("ap.bin"),       QStringLiteral("--ip")};

    // At this address the firmware trigger succeeds: exit 0, and stdout holds just the device's
    // IP.
    const Run ok = Cli(common + QStringList{QStringLiteral("10.77.0.22")});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, QStringLiteral("10.77.0.22\n"));
    EXPECT_TRUE(ok.err.contains(QStringLiteral("ファームウェアをバージョンアップ中です")));
    // Reads the event log of the simulator named "fwok" and looks for its firmware event.
    const auto log = SimLog("fwok");
    const auto trigger = std::find_if(log.begin(), log.end(), [](const QJsonObject& o) {
        return o[QStringLiteral("event")] == QStringLiteral("firmware");
    });
    ASSERT_NE(trigger, log.end());
    EXPECT_EQ((*trigger)[QStringLiteral("server")], QStringLiteral("10.77.0.50"));
    EXPECT_EQ((*trigger)[QStringLiteral("user")], QStringLiteral("ftpuser"));
    // The simulator received "abc", so the CLI unscrambled PWD before sending it.
    EXPECT_EQ((*trigger)[QStringLiteral("password")], QStringLiteral("abc"));
    EXPECT_EQ((*trigger)[QStringLiteral("imagePath")], QStringLiteral("/fw"));
    EXPECT_EQ((*trigger)[QStringLiteral("fileName")], QStringLiteral("ap.bin"));

    // At this address the device reports a firmware run already in progress. That gives exit code
    // 1 and message 122 on stderr.
    const Run busy = Cli(common + QStringList{QStringLiteral("10.77.0.21")});
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_TRUE(busy.err.contains(
        QStringLiteral("122 装置にてファームウェアバージョンアップ処理が多重起動しています。")))
        << busy.err.toStdString();

    // An unusable MAC and no other arguments are treated as a usage error, exit code 2.
    const Run usage =
        Cli({QStringLiteral("firmware"), QStringLiteral("--mac"), QStringLiteral("xyz")});
    EXPECT_EQ(usage.exitCode, 2);
}

TEST_F(TestLan, CliInterruptCancels) {
    // With the extra 500 argument the search does not complete. The run must end with code 1 and
    // message 118.
    const Run run = Cli({QStringLiteral("search")}, 500);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("118 処理を中断しました。")))
        << run.err.toStdString();
}

TEST_F(TestLan, WorkerIpChangeWaitsForTheRestart) {
    auto request = MessageBlock::make(code::kStartIpChange);
    // The MAC is given in upper case here; the result at 669 reports it in lower case.
    request->request =
        IpChangeRequest{"0080451200C3", "2", "10.77.0.13", "255.255.255.0", "10.77.0.1"};
    const auto blocks = RunOperation(std::move(request));
    // Exactly two blocks are expected: one progress block, then the result.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->code, code::kProgress);
    // The exact code the result block must carry.
    EXPECT_EQ(blocks[1]->code, 0x10000202u);
    EXPECT_TRUE(blocks[1]->ok) << blocks[1]->messageId;
    EXPECT_EQ(blocks[1]->text, "0080451200c3");
    const auto log = SimLog("st");
    const auto change = std::find_if(log.begin(), log.end(), [](const QJsonObject& o) {
        return o[QStringLiteral("event")] == QStringLiteral("ipchange");
    });
    ASSERT_NE(change, log.end());
    EXPECT_EQ((*change)[QStringLiteral("ip")], QStringLiteral("10.77.0.13"));
    EXPECT_EQ((*change)[QStringLiteral("gateway")], QStringLiteral("10.77.0.1"));
    // The DHCP value sent as the string "2" is logged by the simulator as the number 2.
    EXPECT_EQ((*change)[QStringLiteral("dhcp")], 2);
}

TEST_F(TestLan, WorkerFirmwareWithRestartConfirmation) {
    auto request = MessageBlock::make(code::kStartFirmware);
    request->request =
        FirmwareRequest{"0080451200a1", "10.77.0.11", "10.77.0.50", "u", "p", "/fw", "ap.bin", 1};
    const auto blocks = RunOperation(std::move(request));
    ASSERT_FALSE(blocks.empty());
    // Only the last block is checked. It must succeed and carry the device's IP.
    EXPECT_TRUE(blocks.back()->ok) << blocks.back()->messageId;
    EXPECT_EQ(blocks.back()->text, "10.77.0.11");
}

// A firmware trigger is meant for one device: without a usable device address
// it fails before anything is sent, and no device on the LAN starts a download.
TEST_F(TestLan, WorkerFirmwareWithoutAUsableAddressReachesNoDevice) {
    // Counts firmware events across all three simulator logs, so a trigger sent to any of them is
    // caught.
    const auto triggers = [] {
        std::size_t count = 0;
        for (const char* sim : {"ap", "st", "fwok"}) {
            for (const QJsonObject& line : SimLog(sim))
                count += line[QStringLiteral("event")] == QStringLiteral("firmware") ? 1 : 0;
        }
        return count;
    };
    // The addresses tried are empty, only three octets, a non-numeric octet, and the broadcast
    // address.
    for (const char* ip : {"", "10.77.0", "10.77.0.x", "255.255.255.255"}) {
        SCOPED_TRACE(ip);
        // The count is taken per case, so each address is judged only by triggers that appear
        // after its own request.
        const std::size_t before = triggers();
        auto request = MessageBlock::make(code::kStartFirmware);
        request->request =
            FirmwareRequest{"0080451200a1", ip, "10.77.0.50", "u", "p", "/fw", "ap.bin", 0};
        const auto blocks = RunOperation(std::move(request));
        ASSERT_EQ(blocks.size(), 1u); // no progress: nothing went out
        EXPECT_FALSE(blocks[0]->ok);
        // Every unusable address fails with message 105.
        EXPECT_EQ(blocks[0]->messageId, 105);
        QThread::msleep(500); // a trigger that went out would be logged by now
        EXPECT_EQ(triggers(), before);
    }
}

TEST_F(TestLan, WorkerConsoleLogin) {
    // Each case pairs a target and password with whether the login must succeed.
    struct Case {
        const char* name;
        const char* ip;
        const char* password;
        bool ok;
    } cases[] = {
        {"logs in and quits", "10.77.0.11", "pw", true},
        {"wrong password: no prompt", "10.77.0.11", "wrong", false},
        {"peer floods text", "10.77.0.31", "pw", false},
        {"peer closes early", "10.77.0.32", "pw", false},
        {"peer never prompts", "10.77.0.33", "pw", false},
        {"nobody listens", "10.77.0.13", "pw", false},
    };
    for (const auto& c : cases) {
        // The console login runs under the kStartSaveSettings request code.
        auto request = MessageBlock::make(code::kStartSaveSettings);
        request->request = ConsoleRequest{1, c.ip, "admin", c.password, "", 0};
        const auto blocks = RunOperation(std::move(request));
        // Success or failure, each case yields exactly one block. Every failure must carry message
        // 105.
        ASSERT_EQ(blocks.size(), 1u) << c.name;
        EXPECT_EQ(blocks[0]->ok, c.ok) << c.name;
        if (!c.ok)
            EXPECT_EQ(blocks[0]->messageId, 105) << c.name;
    }
}

} // namespace
} // namespace skyvane
