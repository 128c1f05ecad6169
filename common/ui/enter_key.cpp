#include "common/ui/enter_key.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kit::ui {
namespace {

bool IsPlainEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The numeric keypad's Enter carries the keypad modifier; it is Enter all the same.
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

bool CanPress(const QPushButton* button) {
    return button != nullptr && button->isVisible() && button->isEnabled();
}

} // namespace

EnterKeyButtons::EnterKeyButtons(QWidget& scope) : QObject(&scope), scope_(scope) {
    scope.installEventFilter(this);
}

void EnterKeyButtons::SetDefaultButton(QPushButton* button) {
    if (default_ != nullptr) {
        default_->setDefault(false);
    }
    default_ = button;
    if (button != nullptr) {
        button->setDefault(true);
    }
}

// A push button leaves Enter to its parents unless it is a default button,
// so the key arrives here with the button still holding the focus.
QPushButton* EnterKeyButtons::FocusedButton() const {
    auto* button = qobject_cast<QPushButton*>(scope_.focusWidget());
    return button != nullptr && scope_.isAncestorOf(button) ? button : nullptr;
}

bool EnterKeyButtons::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &scope_ || !IsPlainEnter(event)) {
        return QObject::eventFilter(watched, event);
    }
    QPushButton* focused = FocusedButton();
    QPushButton* target = focused != nullptr ? focused : default_.data();
    if (!CanPress(target)) {
        return QObject::eventFilter(watched, event);
    }
    target->click();
    event->accept();
    return true;
}

} // namespace kit::ui
