#include "cordivo/dialogs/form_binding.h"

#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"

#include <QPlainTextEdit>
#include <algorithm>

namespace kit {
namespace {

// The text before the last edit, kept on the edit, to go back to when an
// edit grows it beyond the limit.
constexpr char kAcceptedText[] = "kitAcceptedText";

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
        if (StoredLength(text) > limit && StoredLength(text) > StoredLength(before)) {
            const int cursor =
                edit->textCursor().position() - static_cast<int>(text.size() - before.size());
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

void SetShownText(QPlainTextEdit* edit, const QString& text) {
    edit->setProperty(kAcceptedText, text);
    edit->setPlainText(text);
}

QWidget* ControlById(QWidget& dialog, int id) {
    return dialog.findChild<QWidget*>(QStringLiteral("id") + QString::number(id));
}

void ShowFailure(QWidget& dialog, const FormFailure& failure) {
    ui::ShowStop(&dialog, failure.message);
    if (QWidget* control = ControlById(dialog, failure.control)) {
        control->setFocus();
    }
}

} // namespace kit
