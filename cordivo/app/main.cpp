// Cordivo: sets up one IP cordless handset over the serial line or the LAN.

#include "common/ui/japanese_qt_texts.h"
#include "cordivo/app/cordivo_app.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kit::ui::UseJapaneseQtTexts();
    QApplication::setApplicationName(QStringLiteral("Cordivo"));
    QApplication::setApplicationVersion(QStringLiteral(CORDIVO_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/cordivo/icon128.png")));
    // The main dialog's end ends the run, also while boxes come and go.
    QApplication::setQuitOnLastWindowClosed(false);

    // On Windows the wide command line, elsewhere argv in the system's
    // encoding: a path arrives whole, whatever CP932 can hold.
    std::vector<std::u16string> arguments;
    const QStringList all = QApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) {
        arguments.push_back(all[i].toStdU16String());
    }
    return kit::RunCordivo(arguments);
}
