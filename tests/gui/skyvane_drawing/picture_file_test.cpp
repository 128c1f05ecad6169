#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "skyvane/drawing/picture_file.h"
#include "tests/support/temp_dir.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

// An access point with a station, a terminal behind it and a handset the
// search did not find, in band 802.11a; band 802.11b/g without access points.
std::vector<DiagramBand> Site() {
    const MacAddress ap{0, 0x80, 0x45, 0, 0, 1}, station{0, 0x80, 0x45, 0, 0, 2},
        terminal{0, 0x80, 0x45, 0, 0, 3}, handset{0, 0x80, 0x45, 0, 0, 4};
    DeviceRecord a;
    a.kind = kKindAccessPoint;
    a.mac = MacText(ap);
    a.ip = "192.168.10.1";
    a.systemName = kit::Sjis("受付ﾌﾛｱ");
    a.mainUnit = kit::Sjis("本社");
    DeviceRecord s = a;
    s.kind = kKindStation;
    s.mac = MacText(station);
    s.ip = "192.168.10.2";
    s.systemName = "ST-2";
    return {DiagramBand{Band::A,
                        {a, s},
                        {{ap,
                          {{StationEntry::kStation, station, ap},
                           {StationEntry::kHandset, handset, ap},
                           {StationEntry::kTerminal, terminal, station}}}}},
            DiagramBand{Band::BG, {}, {}}};
}

TEST(PictureFile, FormatByExtension) {
    const std::pair<const char*, std::optional<PictureFormat>> cases[] = {
        {"site.svg", PictureFormat::Svg},
        {"図.PNG", PictureFormat::Png},
        {"a/b.Pdf", PictureFormat::Pdf},
        {"site.txt", std::nullopt},
        {"svg", std::nullopt},
        {"site.svg.bak", std::nullopt},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(PictureFormatOf(kit::PathFromUtf8(name)), format) << name;
}

// The SVG parses and renders at the size of the PNG; the PDF's text holds the
// labels in Japanese.
TEST(PictureFile, OneDrawingInThreeFormats) {
    const DiagramPicture picture = LayOutDiagram(Site());
    const QByteArray svg = DiagramBytes(picture, PictureFormat::Svg);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), QSize(picture.width, picture.height));
    QImage rendered(renderer.defaultSize(), QImage::Format_RGB32);
    rendered.fill(Qt::black);
    QPainter painter(&rendered);
    renderer.render(&painter);
    painter.end();
    EXPECT_EQ(rendered.pixelColor(0, 0), QColor(Qt::white)); // the background is drawn
    EXPECT_TRUE(svg.contains("主装置 本社"));                // text, not outlines

    QImage png;
    ASSERT_TRUE(png.loadFromData(DiagramBytes(picture, PictureFormat::Png), "PNG"));
    EXPECT_EQ(png.size(), renderer.defaultSize());

    const kit::test::TempDir dir("ダウンロード/山田のキット");
    const auto pdf = dir.path() / kit::PathFromUtf8("接続図.pdf");
    ASSERT_EQ(SaveDiagram(picture, pdf, PictureFormat::Pdf), std::nullopt);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess run;
    run.start(pdftotext, {kit::ToQString(pdf), QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    for (const char* label :
         {"接続図 (802.11a)", "主装置 本社", "受付ﾌﾛｱ", "192.168.10.1", "無線ｽﾃｰｼｮﾝ配下の端末",
          "008045000003", "無線LANｶｰﾄﾞ等", "008045000004", "接続図 (802.11bg)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label << "\n" << text.toStdString();
}

TEST(PictureFile, UnwritableFileIsReported) {
    const kit::test::TempDir dir;
    const auto error =
        SaveDiagram(LayOutDiagram(Site()), dir.path() / "missing" / "site.png", PictureFormat::Png);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("site.png")));
}

} // namespace
} // namespace skyvane
