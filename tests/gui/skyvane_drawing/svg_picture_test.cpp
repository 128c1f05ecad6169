#include "skyvane/drawing/picture_file.h"
#include "skyvane/drawing/svg_picture.h"
#include "tests/gui/skyvane_drawing/small_site.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

// The SVG parses and renders at the size of the PNG, its text as text.
TEST(SvgPicture, RendersAtThePngsSize) {
    const DiagramPicture picture = LayOutDiagram(test::SmallSite());
    const QByteArray svg = DiagramBytes(picture, PictureFormat::Svg);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage png;
    ASSERT_TRUE(png.loadFromData(DiagramBytes(picture, PictureFormat::Png), "PNG"));
    EXPECT_EQ(renderer.defaultSize(), png.size());
    QImage rendered(renderer.defaultSize(), QImage::Format_RGB32);
    rendered.fill(Qt::black);
    QPainter painter(&rendered);
    renderer.render(&painter);
    painter.end();
    EXPECT_EQ(rendered.pixelColor(0, 0), QColor(Qt::white)); // the background is drawn
    EXPECT_TRUE(svg.contains("主装置 本社"));                // text, not outlines
}

} // namespace
} // namespace skyvane
