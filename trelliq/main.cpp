// Trelliq: the kit's launcher.

#include "common/settings/shared_settings.h"
#include "common/ui/japanese_qt_texts.h"
#include "trelliq/launcher_dialog.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kit::ui::UseJapaneseQtTexts();
    QApplication::setApplicationName(QStringLiteral("Trelliq"));
    QApplication::setApplicationVersion(QStringLiteral(TRELLIQ_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/trelliq/icon128.png")));
    // The launcher hides itself while a started program runs; it ends only
    // when its dialog does.
    QApplication::setQuitOnLastWindowClosed(false);

    kit::SharedSettings settings = kit::InitialSharedSettings(kit::SettingsProgram::Trelliq);
    kit::LocateSettingsFile(settings);
    trelliq::LauncherDialog launcher(settings);
    QObject::connect(&launcher, &QDialog::finished, &app, [] { QApplication::exit(0); });
    launcher.show();
    return QApplication::exec();
}
