/*
 * Binds edits to CP932 values through dynamic properties kept on each widget. ShowCp932 records
 * the bytes it showed and the text the widget then holds, and EnteredCp932 compares the current
 * text with that record to return either the original bytes or a fresh conversion. LimitTyping
 * keeps the last accepted text on a multi-line edit and rolls back any change that grows it past
 * the byte limit.
 */
#include "cordivo/dialogs/form_binding.h"

#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"

#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <algorithm>

namespace kit {
namespace {

// The text before the last edit, kept on the edit, to go back to when an
// edit grows it beyond the limit.
constexpr char kAcceptedText[] = "kitAcceptedText";

// The bytes an edit was last given with ShowCp932, and its text right after
// (as the widget holds it, which may differ from the converted bytes).
constexpr char kShownBytes[] = "kitShownCp932";
constexpr char kShownText[] = "kitShownText";

void RememberShown(QObject* edit, const std::string& cp932, const QString& shown) {
    edit->setProperty(kShownBytes, QByteArray(cp932.data(), static_cast<qsizetype>(cp932.size())));
    edit->setProperty(kShownText, shown);
}

// Compares with the text recorded after showing, not with a conversion of the bytes, since the
// round trip may change them; an edit never given ShowCp932 has no valid property and is always
// converted.
std::string Entered(const QObject* edit, const QString& text) {
    const QVariant shown = edit->property(kShownText);
    if (shown.isValid() && shown.toString() == text) {
        return edit->property(kShownBytes).toByteArray().toStdString();
    }
    return ToCp932ForCheck(text);
}

// Example: "ab\ncd" converts to 5 bytes, the LF being one, plus one per line break, giving 6 as a
// stored CR LF would.
std::size_t StoredLength(const QString& text) {
    return ToCp932(text).size() + static_cast<std::size_t>(text.count(QLatin1Char('\n')));
}

} // namespace

void LimitTyping(QPlainTextEdit* edit, int bytes) {
    edit->setProperty(kAcceptedText, edit->toPlainText());
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, bytes] {
        const QString text = edit->toPlainText();
        const QString before = edit->property(kAcceptedText).toString();
        const auto limit = static_cast<std::size_t>(bytes);
        // Rolls back only growth past the limit: a text already over it, put in by ShowCp932, may
        // still shrink or keep its length.
        if (StoredLength(text) > limit && StoredLength(text) > StoredLength(before)) {
            // Moves the cursor back by as many characters as the change added; it is clamped into
            // the restored text below.
            const int cursor =
                edit->textCursor().position() - static_cast<int>(text.size() - before.size());
            // Blocks signals so that setPlainText does not run this handler again.
            const QSignalBlocker block(edit);
            edit->setPlainText(before);
            QTextCursor restored = edit->textCursor();
            restored.setPosition(std::clamp(cursor, 0, static_cast<int>(before.size())));
            edit->setTextCursor(restored);
            return;
        }
        edit->setProperty(kAcceptedText, text);
    });
}

void ShowCp932(QLineEdit* edit, const std::string& cp932) {
    edit->setText(ToQString(cp932));
    RememberShown(edit, cp932, edit->text());
}

void ShowCp932(QPlainTextEdit* edit, const std::string& cp932) {
    const QString text = ToQString(cp932);
    // Set before setPlainText: its textChanged would otherwise compare a long loaded text with the
    // old one, take it as growth and roll it back.
    edit->setProperty(kAcceptedText, text); // the typing limit's starting point
    edit->setPlainText(text);
    RememberShown(edit, cp932, edit->toPlainText());
}

std::string EnteredCp932(const QLineEdit* edit) {
    return Entered(edit, edit->text());
}

std::string EnteredCp932(const QPlainTextEdit* edit) {
    return Entered(edit, edit->toPlainText());
}

QWidget* ControlById(QWidget& dialog, int id) {
    const QString wanted = QString::number(id);
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>();
    const auto found = std::find_if(controls.begin(), controls.end(), [&](const QWidget* control) {
        // QVariant::toString makes an int property and its decimal string compare alike.
        return control->property(ui::kControlIdProperty).toString() == wanted;
    });
    return found == controls.end() ? nullptr : *found;
}

void ShowFailure(QWidget& dialog, const FormFailure& failure) {
    ui::ShowStop(&dialog, failure.message);
    if (QWidget* control = ControlById(dialog, failure.control)) {
        control->setFocus();
    }
}

} // namespace kit
