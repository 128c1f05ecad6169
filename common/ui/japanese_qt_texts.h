#pragma once

// Qt's own texts in the kit's language. The kit's own texts are Japanese only,
// so Qt's standard buttons, file and folder dialogs and edit menus are made
// Japanese as well, whatever the system locale is. Each program calls this
// once, right after its QApplication exists.

#include <QString>

namespace kit::ui {

// Loads Qt's Japanese translations from Qt's translations folder (Debian's
// qt6-translations-l10n installs them there) and opens Qt's own file dialogs
// where the desktop's would not speak Japanese. Without the translations the
// program runs on with Qt's English texts, says so in the debug output and
// returns false.
bool UseJapaneseQtTexts();
// The same with the translations taken from `translationsFolder`.
bool UseJapaneseQtTexts(const QString& translationsFolder);

} // namespace kit::ui
