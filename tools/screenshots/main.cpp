// kit-screenshots [output folder]: renders the kit's dialogs offscreen to PNG
// files (one per dialog, with a drawn caption bar showing the window title),
// so their layout and Japanese texts can be reviewed without a display.

#include "common/ui/japanese_qt_texts.h"
#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "tools/screenshots/screen_registry.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace kit::screenshots {

std::vector<Screen>& Screens() {
    static std::vector<Screen> screens;
    return screens;
}

namespace {

// The dialog's client area under a caption bar with its icon and title.
QImage WithCaption(QWidget& window) {
    const QPixmap client = window.grab();
    constexpr int kCaption = 26;
    QImage image(client.width() + 2, client.height() + kCaption + 1, QImage::Format_ARGB32);
    image.fill(QColor(0x5a, 0x7e, 0xb5));
    QPainter painter(&image);
    QLinearGradient bar(0, 0, image.width(), 0);
    bar.setColorAt(0, QColor(0x0a, 0x24, 0x6a));
    bar.setColorAt(1, QColor(0x3a, 0x6e, 0xc5));
    painter.fillRect(0, 0, image.width(), kCaption, bar);
    int textLeft = 8;
    if (!window.windowIcon().isNull()) {
        painter.drawPixmap(5, 5, window.windowIcon().pixmap(16, 16));
        textLeft = 27;
    }
    QFont font = window.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(textLeft, 0, image.width() - textLeft - 28, kCaption),
                     Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    painter.drawText(QRect(image.width() - 24, 0, 20, kCaption), Qt::AlignCenter,
                     QStringLiteral("×"));
    painter.drawPixmap(1, kCaption, client);
    return image;
}

} // namespace
} // namespace kit::screenshots

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::ui::UseJapaneseQtTexts();
    const QString output =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(output));
        return 1;
    }
    QTemporaryDir scratch;
    const kit::screenshots::ScreenContext context{
        kit::ToPath(QDir(scratch.path()).absolutePath())};
    kit::ui::MessageScript messages; // a dialog's start-up message must not wait for a click

    int failures = 0;
    for (const auto& screen : kit::screenshots::Screens()) {
        auto window = screen.make(context);
        window->show();
        QApplication::processEvents();
        const QString file =
            QDir(output).filePath(QString::fromStdString(screen.name) + QStringLiteral(".png"));
        if (kit::screenshots::WithCaption(*window).save(file)) {
            std::printf("%s\n", qPrintable(file));
        } else {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            ++failures;
        }
        window->close();
    }
    return failures == 0 ? 0 : 1;
}
