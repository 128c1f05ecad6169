/*
 * Tests how diagram pictures become files. PictureFormatOf picks a format from a path's last
 * extension. LayOutDiagram lays out test::SmallSite, and DiagramBytes or SaveDiagram turn that
 * layout into PNG, PDF or SVG. SaveDiagram returns std::nullopt on success and an error text
 * otherwise. The refusal test and the unwritable-path test inspect that text.
 */
#include "common/qt/qt_text.h"
#include "skyvane/drawing/picture_file.h"
#include "skyvane/drawing/svg_picture.h"
#include "tests/gui/skyvane_drawing/small_site.h"
#include "tests/support/temp_dir.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

TEST(PictureFile, FormatByExtension) {
    // Each case pairs a path with the expected format. The match ignores letter case and looks
    // past a folder part. It needs a real final extension, so a bare "svg" or a trailing ".bak"
    // gives no format.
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

// The PNG is the picture's size; the PDF's text holds the labels in Japanese.
TEST(PictureFile, PngAndPdfOfOneDrawing) {
    const DiagramPicture picture = LayOutDiagram(test::SmallSite());
    QImage png;
    ASSERT_TRUE(png.loadFromData(DiagramBytes(picture, PictureFormat::Png), "PNG"));
    EXPECT_EQ(png.size(), QSize(picture.width, picture.height));

    // Non-ASCII folder and file names check that the path survives PathFromUtf8 and ToQString.
    const kit::test::TempDir dir("ダウンロード/山田のキット");
    const auto pdf = dir.path() / kit::PathFromUtf8("接続図.pdf");
    ASSERT_EQ(SaveDiagram(picture, pdf, PictureFormat::Pdf), std::nullopt);
    // The save is asserted before this lookup, so the PDF write is still checked where pdftotext
    // is missing; only the text check is skipped.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess run;
    // The "-" argument sends pdftotext's output to stdout, which is read below as UTF-8.
    run.start(pdftotext, {kit::ToQString(pdf), QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    // Both band titles, the device names and IP, and the MACs of the terminal and the handset must
    // come out as extractable text.
    for (const char* label :
         {"接続図 (802.11a)", "主装置 本社", "受付ﾌﾛｱ", "192.168.10.1", "無線ｽﾃｰｼｮﾝ配下の端末",
          "008045000003", "無線LANｶｰﾄﾞ等", "008045000004", "接続図 (802.11bg)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label << "\n" << text.toStdString();
}

// A build without SVG output says so and writes nothing.
TEST(PictureFile, SvgRefusedWhereThisBuildHasNone) {
    // Runs only where CanWriteSvg is false; elsewhere SVG saving is expected to work.
    if (CanWriteSvg())
        GTEST_SKIP() << "this build writes SVG";
    const kit::test::TempDir dir;
    const auto error =
        SaveDiagram(LayOutDiagram(test::SmallSite()), dir.path() / "site.svg", PictureFormat::Svg);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("SVG")));
    // The refusal must come before any file is created.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "site.svg"));
}

TEST(PictureFile, UnwritableFileIsReported) {
    const kit::test::TempDir dir;
    // The subfolder "missing" is never created, so the write fails, and the error must name the
    // file.
    const auto error = SaveDiagram(LayOutDiagram(test::SmallSite()),
                                   dir.path() / "missing" / "site.png", PictureFormat::Png);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("site.png")));
}

} // namespace
} // namespace skyvane
