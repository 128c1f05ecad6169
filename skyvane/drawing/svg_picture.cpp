#include "skyvane/drawing/svg_picture.h"

#include "skyvane/drawing/diagram_drawing.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace skyvane {

bool CanWriteSvg() {
    return true;
}

std::optional<QByteArray> SvgPicture(const DiagramPicture& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(picture.width, picture.height));
    generator.setViewBox(QRect(0, 0, picture.width, picture.height));
    generator.setTitle(QStringLiteral("接続図"));
    QPainter painter(&generator);
    PaintDiagram(painter, picture);
    painter.end();
    // The generator gives the size in millimetres, rounded; in pixels the
    // picture opens at exactly the size of the PNG.
    static const QRegularExpression size(
        QStringLiteral(R"(<svg width="[0-9.]+mm" height="[0-9.]+mm")"));
    QString text = QString::fromUtf8(bytes);
    text.replace(
        size,
        QStringLiteral(R"(<svg width="%1" height="%2")").arg(picture.width).arg(picture.height));
    return text.toUtf8();
}

} // namespace skyvane
