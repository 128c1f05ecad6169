/*
 * Paints a laid-out DiagramPicture with a QPainter. Boxes come first, each filled and framed by
 * its kind, with its text lines set down from the padded top. Every connecting line follows in one
 * pen. Only what meets the given area is drawn, so one page of a PDF paints just its slice, and
 * the painter's state is saved before and restored after.
 */
#include "skyvane/drawing/diagram_drawing.h"

#include "common/qt/japanese_font.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace skyvane {
namespace {

using namespace picture_size;

QRect ToQRect(const PictureRect& r) {
    return QRect(r.x, r.y, r.width, r.height);
}

// Card, Terminal and any kind not listed get white; band headings never use it, since only their
// text is painted.
QColor Fill(PictureItem item) {
    switch (item) {
    case PictureItem::MainUnit:
        return QColor(0xf2, 0xf2, 0xf2);
    case PictureItem::AccessPoint:
        return QColor(0xd6, 0xe6, 0xfa);
    case PictureItem::Station:
        return QColor(0xdc, 0xf2, 0xdc);
    case PictureItem::Handset:
        return QColor(0xfb, 0xf0, 0xd0);
    case PictureItem::Card:
    case PictureItem::Terminal:
    case PictureItem::BandHeading:
        break;
    }
    return Qt::white;
}

// Baselines step down by kLineHeight from the top padding plus the font's ascent, so line i sits
// at y + kPadding + ascent + i * kLineHeight. A one-line box is all black; only with two or more
// lines is the first in the kind colour.
void PaintLines(QPainter& painter, const PictureBox& box, int ascent) {
    const QColor kindColour(0x1a, 0x3c, 0x78);
    for (std::size_t i = 0; i < box.lines.size(); ++i) {
        // The first line of a device names its kind.
        painter.setPen(i == 0 && box.lines.size() > 1 ? kindColour : QColor(Qt::black));
        painter.drawText(QPoint(box.rect.x + kPadding,
                                box.rect.y + kPadding + ascent + static_cast<int>(i) * kLineHeight),
                         QString::fromStdString(box.lines[i]));
    }
}

} // namespace

QFont DiagramFont() {
    QFont font(kit::FixedPitchJapaneseFamily());
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(kFontPixels);
    return font;
}

void PaintDiagram(QPainter& painter, const DiagramPicture& picture) {
    PaintDiagram(painter, picture, QRect(0, 0, picture.width, picture.height));
}

void PaintDiagram(QPainter& painter, const DiagramPicture& picture, const QRect& area) {
    painter.save();
    painter.fillRect(area, Qt::white);
    QFont font = DiagramFont();
    painter.setFont(font);
    // The metrics are taken against the painter's device, so the ascent fits the resolution being
    // drawn on, whether an image or a PDF.
    const int ascent = QFontMetrics(font, painter.device()).ascent();
    const QPen framePen(QColor(0x80, 0x80, 0x80), 1);
    const QPen boxPen(QColor(0x40, 0x40, 0x40), 1);
    QPen dashedPen(QColor(0x40, 0x40, 0x40), 1);
    dashedPen.setStyle(Qt::DashLine);

    for (const PictureBox& box : picture.boxes) {
        // A box that lies wholly outside the area is skipped.
        if (!area.intersects(ToQRect(box.rect)))
            continue;
        // A band heading is bold text with no frame or fill; the plain font is put back for the
        // boxes after it.
        if (box.item == PictureItem::BandHeading) {
            QFont bold = font;
            bold.setBold(true);
            painter.setFont(bold);
            PaintLines(painter, box, ascent);
            painter.setFont(font);
            continue;
        }
        // The main unit gets a light grey frame, cards and terminals a dashed one, and the other
        // boxes a dark solid one.
        painter.setPen(box.item == PictureItem::MainUnit ? framePen
                       : box.item == PictureItem::Card || box.item == PictureItem::Terminal
                           ? dashedPen
                           : boxPen);
        painter.setBrush(Fill(box.item));
        painter.drawRect(ToQRect(box.rect));
        PaintLines(painter, box, ascent);
    }
    painter.setPen(boxPen);
    for (const PictureLine& line : picture.lines) {
        // Lines are tested only on their vertical extent, the direction pages are cut in; a line
        // spanning the area from above to below is still drawn.
        if (std::max(line.y1, line.y2) >= area.top() && std::min(line.y1, line.y2) <= area.bottom())
            painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    painter.restore();
}

} // namespace skyvane
