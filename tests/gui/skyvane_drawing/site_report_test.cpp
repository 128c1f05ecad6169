/*
 * Tests the site report. A fixture site of three devices, one saved console listing and a two-band
 * picture feeds ReportHtml and SaveReport. ReadSavedSettings turns each device's save file in the
 * folder into settings lines with the login and key masked, or into nothing when there is no file.
 * Both tests look for names, addresses, the interface, the creation time, the file name and
 * settings in the HTML or the PDF text. Both also make sure no entry of kSecrets appears.
 * SaveReport returns std::nullopt on success and an error for extensions other than HTML or PDF.
 */
#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "skyvane/drawing/site_report.h"
#include "skyvane/drawing/svg_picture.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

// Builds a record with the given kind, MAC, IP and name, and sets every other field to a fixed
// value. user and password match the save file's console login, so the report must hide them.
// Names go through kit::Sjis before they are stored.
DeviceRecord Device(int kind, std::string mac, std::string ip, std::string name) {
    DeviceRecord d;
    d.kind = kind;
    d.mac = std::move(mac);
    d.ip = std::move(ip);
    d.mask = "255.255.255.0";
    d.gateway = "192.168.10.254";
    d.dhcp = "0";
    d.systemName = kit::Sjis(name);
    d.mainUnit = kit::Sjis("本社");
    d.version = "2.10";
    d.user = "console-user";
    d.password = "console-pw";
    return d;
}

// A site of an access point with a save file (its header and listing hold the
// console login, a key and a passphrase), a station without one and a
// handset, which never has one.
struct Site {
    // Holds the save files ReadSavedSettings reads and, in the PDF test, the report itself; its
    // non-ASCII path exercises the report's file handling.
    kit::test::TempDir folder{"ダウンロード/山田のキット"};
    SiteReport report;

    Site() {
        const DeviceRecord ap = Device(kKindAccessPoint, "008045000001", "192.168.10.1", "受付ﾌﾛｱ");
        const DeviceRecord st = Device(kKindStation, "008045000002", "192.168.10.2", "倉庫ST");
        const DeviceRecord tel = Device(kKindHandset, "008045000003", "192.168.10.3", "TEL-3");
        // Only the access point gets a file, named after its MAC. Its CRLF-separated command
        // listing carries the console password and user, a shared key, a passphrase and a RADIUS
        // secret, all of them listed in kSecrets.
        folder.Write("AP008045000001.txt", "get password\r\nPassword: console-pw\r\n\r\n"
                                           "get wep\r\nEncryption: Disabled\r\n\r\n"
                                           "show\r\nLogin Username: console-user\r\n"
                                           "SSID: OFFICE-NET\r\n"
                                           "Shared Key  1, size  40, 1a2b3c4d5e\r\n"
                                           "Passphrase : wpa-passphrase\r\n"
                                           "RADIUS Secret: radius-secret\r\n\r\n");
        report.made = QDateTime(QDate(2026, 12, 13), QTime(11, 40));
        report.interfaces = {"eth0 (192.168.10.100)"};
        report.devices = {ap, st, tel};
        // One entry per device, in the same order, so saved[i] belongs to devices[i].
        for (const DeviceRecord& d : report.devices)
            report.saved.push_back(ReadSavedSettings(d, folder.path()));
        // Byte forms of the access point's and the handset's MACs, matching the text MACs of ap
        // and tel.
        const MacAddress apMac{0, 0x80, 0x45, 0, 0, 1}, telMac{0, 0x80, 0x45, 0, 0, 3};
        // Band A holds all three devices and one handset entry under the access point; band BG has
        // no devices.
        report.picture = LayOutDiagram(
            {DiagramBand{
                 Band::A, report.devices, {{apMac, {{StationEntry::kHandset, telMac, apMac}}}}},
             DiagramBand{Band::BG, {}, {}}});
    }
};

// Every text that must stay out of the HTML and the PDF: the console login from the records, plus
// the key, passphrase and RADIUS secret from the save file.
const char* const kSecrets[] = {"console-pw", "console-user", "1a2b3c4d5e", "wpa-passphrase",
                                "radius-secret"};

TEST(SiteReport, SaveFilesWithTheirSettingsAndNoSecrets) {
    Site site;
    const auto& saved = site.report.saved;
    ASSERT_EQ(saved.size(), 3U);
    ASSERT_TRUE(saved[0]);
    EXPECT_EQ(saved[0]->fileName, "AP008045000001.txt");
    EXPECT_TRUE(saved[0]->modified.isValid());
    // True only when a settings line equals the text exactly.
    const auto has = [&](const std::string& line) {
        return std::find(saved[0]->settings.begin(), saved[0]->settings.end(), line) !=
               saved[0]->settings.end();
    };
    EXPECT_TRUE(has("set ssid OFFICE-NET"));
    // Login and key both come out as eight asterisks, although the user here has twelve characters
    // and the key ten.
    EXPECT_TRUE(has("set login ********"));
    EXPECT_TRUE(has("set key ********"));
    // Neither the station nor the handset has a file, so their entries are empty, but the list
    // still holds three entries.
    EXPECT_FALSE(saved[1]) << "no save file of the station";
    EXPECT_FALSE(saved[2]) << "a handset has none";

    const QString html = ReportHtml(site.report);
    // Texts the HTML must contain: the creation time down to seconds, the note for devices without
    // a save file, and the picture as a data URL. That URL is SVG where the build can write SVG
    // and PNG otherwise.
    for (const char* text :
         {"受付ﾌﾛｱ", "倉庫ST", "TEL-3", "008045000001", "008045000002", "008045000003",
          "eth0 (192.168.10.100)", "2026年12月13日 11:40:00", "AP008045000001.txt",
          "保存ファイルなし", "set ssid OFFICE-NET",
          CanWriteSvg() ? "data:image/svg+xml;base64," : "data:image/png;base64,"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << text;
    for (const char* secret : kSecrets)
        EXPECT_FALSE(html.contains(QString::fromUtf8(secret))) << secret;
}

// The PDF's text (poppler's pdftotext) holds the same, a heading and page
// number on every page, and the picture's labels.
TEST(SiteReport, PdfHoldsTheSameTexts) {
    Site site;
    const auto pdf = site.folder.path() / kit::PathFromUtf8("現場レポート.pdf");
    // The save comes before the tool lookup, so the PDF write is checked even when pdftotext is
    // missing.
    ASSERT_EQ(SaveReport(site.report, pdf), std::nullopt);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess run;
    run.start(pdftotext, {kit::ToQString(pdf), QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    // pdftotext ends each page with a form feed, and SkipEmptyParts drops the empty piece after
    // the last one, so pages.size() is the page count.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("現場レポート"))) << i;
        // Each page carries its number out of the total, for example "1 / 2" and "2 / 2" when
        // there are two pages.
        EXPECT_TRUE(pages[i].contains(QStringLiteral("%1 / %2").arg(i + 1).arg(pages.size()))) << i;
    }
    for (const char* label :
         {"受付ﾌﾛｱ", "倉庫ST", "TEL-3", "008045000001", "008045000002", "008045000003",
          "接続図 (802.11a)", "保存ファイルなし", "set ssid OFFICE-NET"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label << "\n" << text.toStdString();
    for (const char* secret : kSecrets)
        EXPECT_FALSE(text.contains(QString::fromUtf8(secret))) << secret;
}

TEST(SiteReport, OnlyHtmlOrPdf) {
    Site site;
    // A .txt path is refused with an error and no file is written.
    EXPECT_TRUE(SaveReport(site.report, site.folder.path() / "report.txt"));
    EXPECT_FALSE(std::filesystem::exists(site.folder.path() / "report.txt"));
}

} // namespace
} // namespace skyvane
