#include "common/ui/japanese_qt_texts.h"

#include "common/platform/desktop_dialogs.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtDebug>

namespace kit::ui {

bool UseJapaneseQtTexts() {
    return UseJapaneseQtTexts(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool UseJapaneseQtTexts(const QString& translationsFolder) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !UsesDesktopFileDialogs());

    // qtbase holds every text of Qt that the kit shows: the standard buttons,
    // the file and folder dialogs, the edit menus and the socket errors.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"), translationsFolder)) {
        qWarning().noquote() << "Qt's Japanese translations (qtbase_ja.qm) are not in"
                             << translationsFolder << "- Qt's own texts stay English";
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace kit::ui
