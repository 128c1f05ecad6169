/*
 * Turns a DiagramPicture into SVG, PNG or PDF bytes and writes them to a file. PictureFormatOf
 * picks the format from the file's extension. PNG and PDF are painted through PaintDiagram, while
 * SVG comes from SvgPicture. SaveDiagram hands the bytes to kit::ReplaceFileAtomically, returning
 * a Japanese message on failure and std::nullopt on success.
 */
#include "skyvane/drawing/picture_file.h"

#include "common/platform/atomic_file.h"
#include "common/qt/qt_text.h"
#include "skyvane/drawing/diagram_drawing.h"
#include "skyvane/drawing/svg_picture.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace skyvane {
namespace {

// The largest page side PDF readers accept, in points.
constexpr double kMaxPdfSide = 14400.0;
// The shortest page a PDF of a large picture is cut into, in points.
constexpr int kMinPageHeight = 800;

QByteArray Png(const DiagramPicture& picture) {
    // A picture of zero size still gets a 1x1 image. The inner braces end the painter before the
    // image is encoded.
    QImage image(std::max(1, picture.width), std::max(1, picture.height), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PaintDiagram(painter, picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Pages one point per pixel and as wide as the picture, as long as an A-series
// page of that width; a taller picture goes on several pages, cut between boxes.
QByteArray Pdf(const DiagramPicture& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("接続図"));
    writer.setCreator(QStringLiteral("Skyvane"));
    // At 72 dots per inch one device unit is one point, so each picture pixel maps onto one point
    // before scaling.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const int width = std::max(1, picture.width);
    // A picture wider than kMaxPdfSide is scaled down until its page fits: a width of 28800 gives
    // scale 0.5 and pages 14400 points wide.
    const double scale = std::min(1.0, kMaxPdfSide / width);
    std::vector<int> tops{0};
    // The page height asked for is the width times 1.414, but at least 800: width 1000 asks for
    // 1414 and width 400 for 800. The cuts follow the first page's top at 0.
    for (const int cut : PageBreaks(picture, std::max(kMinPageHeight, width * 1414 / 1000)))
        tops.push_back(cut);
    const auto pageSize = [&](std::size_t page) {
        const int bottom = page + 1 < tops.size() ? tops[page + 1] : picture.height;
        // A page's height is its slice times the scale, kept between one point and kMaxPdfSide.
        const double height = std::min(kMaxPdfSide, std::max(1, bottom - tops[page]) * scale);
        return QPageSize(QSizeF(width * scale, height), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    };
    // The first page's size is set before the painter opens the writer; each later size is set
    // before its newPage.
    writer.setPageSize(pageSize(0));
    QPainter painter(&writer);
    for (std::size_t page = 0; page < tops.size(); ++page) {
        if (page > 0) {
            writer.setPageSize(pageSize(page));
            writer.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        const int bottom = page + 1 < tops.size() ? tops[page + 1] : picture.height;
        // The clip is set in page coordinates before the slice is shifted up to the page top, so
        // nothing below the slice's bottom lands on this page.
        painter.setClipRect(QRect(0, 0, width, bottom - tops[page]));
        painter.translate(0, -tops[page]);
        PaintDiagram(painter, picture, QRect(0, tops[page], width, bottom - tops[page]));
        painter.restore();
    }
    painter.end();
    return bytes;
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& file) {
    const QString extension = kit::ToQString(file.extension()).toLower();
    if (extension == QStringLiteral(".svg"))
        return PictureFormat::Svg;
    if (extension == QStringLiteral(".png"))
        return PictureFormat::Png;
    if (extension == QStringLiteral(".pdf"))
        return PictureFormat::Pdf;
    return std::nullopt;
}

QByteArray DiagramBytes(const DiagramPicture& picture, PictureFormat format) {
    switch (format) {
    case PictureFormat::Svg:
        // When no SVG can be made, the bytes are empty, and SaveDiagram reports that as a failed
        // write.
        return SvgPicture(picture).value_or(QByteArray());
    case PictureFormat::Png:
        return Png(picture);
    case PictureFormat::Pdf:
        return Pdf(picture);
    }
    return {};
}

std::optional<QString> SaveDiagram(const DiagramPicture& picture, const std::filesystem::path& file,
                                   PictureFormat format) {
    // SVG support is checked before any bytes are built.
    if (format == PictureFormat::Svg && !CanWriteSvg())
        return QStringLiteral("このSkyvaneはSVGで保存できません。PNGかPDFで保存してください。");
    const QByteArray bytes = DiagramBytes(picture, format);
    if (bytes.isEmpty() ||
        !kit::ReplaceFileAtomically(
            file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return QStringLiteral("図のファイルを書き込めませんでした: %1").arg(kit::ToQString(file));
    return std::nullopt;
}

} // namespace skyvane
