/*
 * Builds the site report either as one HTML page or as a paged A4 PDF, and writes it to a file.
 * ReadSavedSettings and DevicesOfBands gather the report's parts. ReportHtml joins Heading, the
 * inline picture and SavedFiles into one string. ReportPdf lays the heading and the saved-file
 * HTML out in two QTextDocuments and paints them with the diagram sliced between them, through
 * PdfPages, which numbers each page against a total counted before any page is drawn. Shown masks
 * secret settings as each save file is read, and SaveReport chooses the form by the file's
 * extension.
 */
#include "skyvane/drawing/site_report.h"

#include "common/platform/atomic_file.h"
#include "common/platform/path_text.h"
#include "common/qt/japanese_font.h"
#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "skyvane/console/setting_key_table.h"
#include "skyvane/drawing/diagram_drawing.h"
#include "skyvane/drawing/picture_file.h"
#include "skyvane/drawing/svg_picture.h"
#include "skyvane/forms/device_list_model.h"
#include "skyvane/forms/options_form.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <set>

namespace skyvane {
namespace {

const QString kTitle = QStringLiteral("現場レポート");

// Settings whose values the report withholds: the console user name and the
// keys, passphrases and passwords a save file lists.
constexpr std::array<std::string_view, 6> kWithheld{
    "set login ",           "set key ",
    "set passphrase",       "set radiussecret ",
    "set avupftpusername ", "set avupftppassword ",
};

// A command that starts with a withheld prefix keeps only that prefix, with its trailing spaces
// dropped, followed by asterisks: "set key abc" becomes "set key ********". Matching is by exact,
// case-sensitive prefix, and the first listed prefix that matches is the one used.
std::string Shown(const std::string& command) {
    for (const std::string_view prefix : kWithheld) {
        if (command.starts_with(prefix)) {
            std::string name(prefix);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            return name + " ********";
        }
    }
    return command;
}

QString Html(const std::string& utf8) {
    return QString::fromStdString(utf8).toHtmlEscaped();
}

// Device record fields go through kit::ToQString before they are escaped, unlike Html, which reads
// its input as UTF-8.
QString Cp932Html(const std::string& cp932) {
    return kit::ToQString(cp932).toHtmlEscaped();
}

// The heading and every PDF page band share this format, so both show the same time text.
QString MadeText(const SiteReport& report) {
    return report.made.toString(QStringLiteral("yyyy年MM月dd日 HH:mm:ss"));
}

// The device list's columns as the main page shows them.
QString DeviceTable(const SiteReport& report) {
    // The header has ten columns, and each row below builds its ten cells in the same order. A new
    // column needs both a header cell and a matching cell.
    QString html = QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" "
        "cellpadding=\"3\"><tr><th>機種</th><th>ｼｽﾃﾑ名</th><th>MACｱﾄﾞﾚｽ</th><th>IPｱﾄﾞﾚｽ</th>"
        "<th>ｻﾌﾞﾈｯﾄﾏｽｸ</th><th>ﾃﾞﾌｫﾙﾄｹﾞｰﾄｳｪｲ</th><th>DHCP</th><th>WM</th><th>電波</th>"
        "<th>ﾊﾞｰｼﾞｮﾝ</th></tr>\n");
    for (const DeviceRecord& d : report.devices) {
        // DHCP shows "ON" only for the exact text "1", and the signal cell is left blank for
        // kSignalNone.
        const QString cells[] = {
            Cp932Html(KindTableText(d.kind)),
            Cp932Html(d.systemName),
            Cp932Html(d.mac),
            Cp932Html(d.ip),
            Cp932Html(d.mask),
            Cp932Html(d.gateway),
            d.dhcp == "1" ? QStringLiteral("ON") : QStringLiteral("OFF"),
            Cp932Html(BandLetters(d.bandFlags)),
            d.signal == kSignalNone ? QString() : Cp932Html(KindTableText(d.signal)),
            Cp932Html(d.version),
        };
        html += QStringLiteral("<tr>");
        for (const QString& cell : cells)
            html += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

QString Heading(const SiteReport& report) {
    QString html = QStringLiteral("<h1>") + kTitle + QStringLiteral("</h1>\n<p>作成日時: ") +
                   MadeText(report) + QStringLiteral("</p>\n<h2>検索したインタフェース</h2>\n<ul>");
    for (const std::string& iface : report.interfaces)
        html += QStringLiteral("<li>") + Html(iface) + QStringLiteral("</li>");
    // An empty interface list still gives the list one item, "なし", so the section is never blank.
    if (report.interfaces.empty())
        html += QStringLiteral("<li>なし</li>");
    return html + QStringLiteral("</ul>\n<h2>装置一覧</h2>\n") + DeviceTable(report);
}

QString SavedFiles(const SiteReport& report) {
    QString html = QStringLiteral("<h2>保存ファイル</h2>\n");
    for (std::size_t i = 0; i < report.devices.size(); ++i) {
        const DeviceRecord& d = report.devices[i];
        html += QStringLiteral("<h3>") + Cp932Html(KindTableText(d.kind)) + QStringLiteral(" ") +
                Cp932Html(d.systemName) + QStringLiteral(" (") + Cp932Html(d.mac) +
                QStringLiteral(")</h3>\n");
        // `saved` may be shorter than `devices`; a device past its end counts as having no save
        // file. For example, with 3 devices and 2 entries, the third device shows "保存ファイルなし".
        const auto& saved = i < report.saved.size() ? report.saved[i] : std::nullopt;
        if (!saved) {
            html += QStringLiteral("<p class=\"none\">保存ファイルなし</p>\n");
            continue;
        }
        html += QStringLiteral("<p>") + Html(saved->fileName) + QStringLiteral("　") +
                saved->modified.toString(QStringLiteral("yyyy年MM月dd日 HH:mm:ss")) +
                QStringLiteral("</p>\n<pre>");
        for (const std::string& line : saved->settings)
            html += Html(line) + QStringLiteral("\n");
        html += QStringLiteral("</pre>\n");
    }
    return html;
}

// Used only by the HTML output. The PDF's documents get their own style sheet in LayOut, because
// QTextDocument supports only part of CSS.
const QString kStyle =
    QStringLiteral("body{font-family:'%1',monospace;font-size:10pt}")
        .arg(kit::FixedPitchJapaneseFamily()) +
    QStringLiteral("table{border-collapse:collapse}th,td{border:1px solid #888;padding:2px 6px}"
                   "th{background:#e8e8e8}.none{color:#a00}img{max-width:100%}");

// A4 portrait at 72 dots per inch: one point per dot.
constexpr int kPageWidth = 595;
constexpr int kPageHeight = 842;
constexpr int kSideMargin = 40;
constexpr int kBandHeight = 36; // heading above, page number below the content
// With these values the content area is x 40 to 555 and y 46 to 796, which is 515 by 750 points.
// That leaves the band above for the heading and the band from y 806 for the page number.
constexpr QRect kContent(kSideMargin, kBandHeight + 10, kPageWidth - 2 * kSideMargin,
                         kPageHeight - 2 * kBandHeight - 20);

// The painter begins on the first next() call, and each later call opens a new page. `pageCount`
// must already be the final total, because each page prints "n / total" as it is drawn.
class PdfPages {
public:
    PdfPages(QPdfWriter& writer, const SiteReport& report, int pageCount)
        : writer_(writer), report_(report), count_(pageCount) {}

    // Starts the next page with its heading and number; the painter draws in
    // page coordinates.
    QPainter& next() {
        // The first call has no active painter, so begin() opens page one. newPage() is called
        // only between pages, which avoids an empty leading page.
        if (painter_.isActive())
            writer_.newPage();
        else
            painter_.begin(&writer_);
        ++page_;
        QFont font = DiagramFont();
        font.setPixelSize(9);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        // The heading text fills y 12 to 36, and the rule under it sits at y 36, above kContent's
        // top at 46.
        painter_.drawText(QRect(kSideMargin, 12, kContent.width(), kBandHeight - 12),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          kTitle + QStringLiteral("　") + MadeText(report_));
        painter_.drawLine(kSideMargin, kBandHeight, kPageWidth - kSideMargin, kBandHeight);
        painter_.drawText(QRect(kSideMargin, kPageHeight - kBandHeight, kContent.width(), 24),
                          Qt::AlignCenter, QStringLiteral("%1 / %2").arg(page_).arg(count_));
        return painter_;
    }
    // Ending the painter finishes the PDF written into the buffer. ReportPdf returns its bytes
    // only after this call.
    void end() { painter_.end(); }

private:
    QPdfWriter& writer_;
    const SiteReport& report_;
    int count_;
    int page_ = 0;
    QPainter painter_;
};

// The paint device is set before setHtml so the layout measures text for the PDF writer. Setting
// the page size to kContent's size makes pageCount() equal the number of PDF pages the body fills.
void LayOut(QTextDocument& document, QPdfWriter& writer, const QString& body) {
    document.documentLayout()->setPaintDevice(&writer);
    QFont font = DiagramFont();
    font.setPixelSize(9);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(
        QStringLiteral("table{border-collapse:collapse}th{background:#e8e8e8}.none{color:#a00}"));
    document.setHtml(body);
    document.setPageSize(kContent.size());
}

// Document page `page` is shifted up by page times 750 and drawn clipped to its own stripe. For
// page 1 the offset is 46 - 750, and the clip covers document y 750 to 1500.
void PaintDocument(PdfPages& pages, QTextDocument& document) {
    for (int page = 0; page < document.pageCount(); ++page) {
        QPainter& painter = pages.next();
        painter.save();
        painter.translate(kContent.x(), kContent.y() - page * kContent.height());
        document.drawContents(
            &painter, QRectF(0, page * kContent.height(), kContent.width(), kContent.height()));
        painter.restore();
    }
}

} // namespace

// Only the two access point kinds and stations have save files. A file that cannot be read, or a
// name with no filter, gives no entry.
std::optional<SavedSettings> ReadSavedSettings(const DeviceRecord& device,
                                               const std::filesystem::path& programFolder) {
    if (device.kind != kKindAccessPoint && device.kind != kKindDualBandAccessPoint &&
        device.kind != kKindStation)
        return std::nullopt;
    const std::string name = SaveFileName(KindTableText(device.kind), device.mac);
    const std::filesystem::path file = programFolder / kit::PathFromUtf8(name);
    const auto bytes = kit::ReadWholeFile(file);
    const auto filter = FilterForFile(name, device.kind);
    if (!bytes || !filter)
        return std::nullopt;
    SavedSettings saved;
    saved.fileName = name;
    // The date shown is the file's last-modified time, not anything read from the file's contents.
    saved.modified = QFileInfo(kit::ToQString(file)).lastModified();
    // The commands a restore would send; the header's password is not one.
    for (const std::string& command : BuildRestoreScript(*bytes, *filter).commands)
        saved.settings.push_back(kit::Cp932ToUtf8Lossy(Shown(command)));
    return saved;
}

// Only the first record of each MAC is kept, in band order. DeviceListModel then orders the
// records, and each row's id is taken as an index into `devices` as it was passed to Fill.
std::vector<DeviceRecord> DevicesOfBands(const std::vector<DiagramBand>& bands) {
    std::vector<DeviceRecord> devices;
    std::set<std::string> seen;
    for (const DiagramBand& band : bands) {
        for (const DeviceRecord& device : band.devices) {
            if (seen.insert(device.mac).second)
                devices.push_back(device);
        }
    }
    DeviceListModel list;
    list.Fill(devices);
    std::vector<DeviceRecord> sorted;
    for (const DeviceRow& row : list.rows())
        sorted.push_back(devices[static_cast<std::size_t>(row.id)]);
    return sorted;
}

QString ReportHtml(const SiteReport& report) {
    // The picture inline: SVG where this build writes it (it scales), else PNG.
    const std::optional<QByteArray> svg = SvgPicture(report.picture);
    // The picture is embedded as a base64 data URL, so the HTML file needs no other files beside
    // it.
    const QString picture =
        svg ? QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg->toBase64())
            : QStringLiteral("data:image/png;base64,") +
                  QString::fromLatin1(DiagramBytes(report.picture, PictureFormat::Png).toBase64());
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
                          "<title>") +
           kTitle + QStringLiteral("</title><style>") + kStyle +
           QStringLiteral("</style></head><body>\n") + Heading(report) +
           QStringLiteral("<h2>接続図</h2>\n<img alt=\"接続図\" src=\"") + picture +
           QStringLiteral("\">\n") + SavedFiles(report) + QStringLiteral("</body></html>\n");
}

// The PDF is written into an in-memory buffer. Setting the resolution to 72 and the margins to
// zero makes page coordinates the A4 point grid that kContent is defined on.
QByteArray ReportPdf(const SiteReport& report) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(kTitle);
    writer.setCreator(QStringLiteral("Skyvane"));
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));

    // Both documents are laid out before PdfPages is made, since their page counts are part of the
    // total it prints.
    QTextDocument first, last;
    LayOut(first, writer, Heading(report) + QStringLiteral("<h2>接続図</h2><p>次のページ以降</p>"));
    LayOut(last, writer, SavedFiles(report));
    // The picture at the page's width (never enlarged), cut between boxes.
    const double scale =
        std::min(1.0, static_cast<double>(kContent.width()) / std::max(1, report.picture.width));
    // For a picture 1030 wide, scale is 0.5, so one page holds 1500 picture pixels. Each cut
    // PageBreaks returns starts another diagram page after the first one at 0.
    std::vector<int> tops{0};
    for (const int cut : PageBreaks(report.picture, static_cast<int>(kContent.height() / scale)))
        tops.push_back(cut);

    // The total is the heading pages, plus one page per diagram slice, plus the saved-file pages.
    PdfPages pages(writer, report,
                   first.pageCount() + static_cast<int>(tops.size()) + last.pageCount());
    PaintDocument(pages, first);
    for (std::size_t i = 0; i < tops.size(); ++i) {
        // The last slice runs to the picture's bottom; every other slice ends where the next one
        // begins.
        const int bottom = i + 1 < tops.size() ? tops[i + 1] : report.picture.height;
        QPainter& painter = pages.next();
        painter.save();
        painter.translate(kContent.topLeft());
        painter.scale(scale, scale);
        const QRect slice(0, tops[i], report.picture.width, bottom - tops[i]);
        // The order matters here. The clip is set after scaling, so it is in picture pixels, and
        // before the shift, so it covers just the slice's size at the content's top. The shift
        // then brings the slice's top row to y 0.
        painter.setClipRect(QRect(0, 0, slice.width(), slice.height()));
        painter.translate(0, -tops[i]);
        PaintDiagram(painter, report.picture, slice);
        painter.restore();
    }
    PaintDocument(pages, last);
    pages.end();
    return bytes;
}

// The extension is compared in lower case, so ".PDF" and ".Html" are accepted. Any other extension
// returns the error text without writing anything.
std::optional<QString> SaveReport(const SiteReport& report, const std::filesystem::path& file) {
    const QString extension = kit::ToQString(file.extension()).toLower();
    QByteArray bytes;
    if (extension == QStringLiteral(".pdf"))
        bytes = ReportPdf(report);
    else if (extension == QStringLiteral(".html") || extension == QStringLiteral(".htm"))
        bytes = ReportHtml(report).toUtf8();
    else
        return QStringLiteral(
                   "レポートのファイル名は .html または .pdf で終わる名前にしてください: %1")
            .arg(kit::ToQString(file));
    // When kit::ReplaceFileAtomically reports a failure, the user gets the error text naming the
    // path.
    if (!kit::ReplaceFileAtomically(
            file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return QStringLiteral("レポートを書き込めませんでした: %1").arg(kit::ToQString(file));
    return std::nullopt;
}

} // namespace skyvane
