/*
 * Draws the device list's 16-pixel images and the 48-pixel version picture with QPainter at run
 * time. Draw renders one index, DeviceImage builds all ten once and serves them from a static
 * array, and ProgramIcon wraps the version picture.
 */
#include "skyvane/pages/device_images.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace skyvane {
namespace {

constexpr int kSize = 16;

// A box with an antenna: an access point (with "2" for the newer family) or
// a station.
void DrawRadio(QPainter& p, QColor body, const char* mark) {
    // The antenna is a line down to the box with a ball at its tip; the box takes the body colour,
    // with the white mark centred in it.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.drawLine(11, 1, 11, 7);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawEllipse(QPointF(11, 1.5), 1.2, 1.2);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 7.5, 13, 7), 1.5, 1.5);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(1.5, 7.5, 13, 7), Qt::AlignCenter, QString::fromLatin1(mark));
}

void DrawHandset(QPainter& p) {
    p.setPen(QPen(QColor(0x60, 0x38, 0x00), 1));
    p.setBrush(QColor(0xf0, 0x90, 0x20));
    p.drawRoundedRect(QRectF(4.5, 0.5, 7, 15), 2, 2);
    p.setBrush(QColor(0xe8, 0xf4, 0xff));
    p.drawRect(QRectF(6, 2.5, 4, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0x38, 0x00));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRectF(6 + col * 2.5, 8.5 + row * 2, 1.5, 1.2));
}

// Signal bars: `level` of four lit, or a red cross for out of range.
void DrawSignal(QPainter& p, int level) {
    // Bar heights are 3, 6, 9 and 12 pixels, with bottoms on y 15 and left edges 3.5 apart. At
    // level 2 the first two bars are green and the rest grey.
    for (int bar = 0; bar < 4; ++bar) {
        const int height = 3 + bar * 3;
        const QRectF rect(1.5 + bar * 3.5, 15 - height, 2.5, height);
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 0.5));
        p.setBrush(bar < level ? QColor(0x20, 0xa0, 0x30) : QColor(0xd8, 0xd8, 0xd8));
        p.drawRect(rect);
    }
    // A negative level leaves every bar grey and draws the cross over them.
    if (level < 0) {
        p.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
    }
}

QPixmap Draw(int index) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 1:
        DrawRadio(p, QColor(0x20, 0x50, 0xb0), "AP");
        break;
    case 2:
        DrawRadio(p, QColor(0x20, 0x80, 0x40), "ST");
        break;
    case 3:
        DrawSignal(p, -1);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        // Indexes 4 to 7 light 0 to 3 bars.
        DrawSignal(p, index - 4);
        break;
    case 8:
        DrawRadio(p, QColor(0x50, 0x20, 0x90), "A2");
        break;
    case 9:
        DrawHandset(p);
        break;
    // Index 0 and any unlisted index draw a grey box with a dash.
    default:
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        p.setBrush(QColor(0xe0, 0xe0, 0xe0));
        p.drawRect(QRectF(2.5, 4.5, 11, 7));
        p.drawLine(5, 8, 11, 8);
        break;
    }
    return pixmap;
}

} // namespace

QIcon DeviceImage(int index) {
    // The icons are built on the first call, which, as with any QPixmap, needs the application
    // object to exist already.
    static const std::array<QIcon, 10> images = [] {
        std::array<QIcon, 10> all;
        for (int i = 0; i < 10; ++i)
            all[static_cast<std::size_t>(i)] = QIcon(Draw(i));
        return all;
    }();
    // An index outside 0..9 gets image 0.
    return index >= 0 && index < 10 ? images[static_cast<std::size_t>(index)] : images[0];
}

QPixmap AboutPicture() {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x50, 0xb0));
    p.drawRoundedRect(QRectF(6, 28, 36, 16), 4, 4);
    p.setPen(QPen(QColor(0x20, 0x50, 0xb0), 3));
    p.drawLine(34, 28, 34, 12);
    p.setBrush(Qt::NoBrush);
    // Draws two arcs, of radius 6 and 14, centred above the antenna at (34, 10). Each starts at
    // 30° and spans 120°, since Qt counts angles in sixteenths of a degree.
    for (int r = 6; r <= 14; r += 8)
        p.drawArc(QRectF(34 - r, 10 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(6, 28, 36, 16), Qt::AlignCenter, QStringLiteral("SKY"));
    return pixmap;
}

QIcon ProgramIcon() {
    // Draws a fresh picture and makes a new icon from it on each call.
    return QIcon(AboutPicture());
}

} // namespace skyvane
