#include "common/ui/kit_dialog.h"

#include "common/ui/enter_key.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QShortcut>

namespace kit::ui {
namespace {

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

KitDialog::KitDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      windowMenu_(new QMenu(this)) {
    windowMenu_->setObjectName(QStringLiteral("windowMenu"));
    auto* close = windowMenu_->addAction(QString::fromUtf8("閉じる(&C)"));
    close->setObjectName(QStringLiteral("closeAction"));
    connect(close, &QAction::triggered, this, &QDialog::close);
    auto* openMenu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(openMenu, &QShortcut::activated, this,
            [this] { windowMenu_->popup(mapToGlobal(QPoint(0, 0))); });
}

void KitDialog::FinishTemplate() {
    if (layout() != nullptr) {
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    WatchChildKeys();
}

void KitDialog::PressButtonsWithEnter(QPushButton* defaultButton) {
    takesEnter_ = true;
    (new EnterKeyButtons(*this))->SetDefaultButton(defaultButton);
}

bool KitDialog::IsSwallowedKey(const QEvent* event) const {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Escape || (IsEnter(key) && !takesEnter_);
}

// The focused widget sees a key before the dialog does (a focused button
// would take Enter as a click), so every widget of the dialog's own window is
// watched. Pop-ups such as an open combo box list keep their keys.
void KitDialog::WatchChildKeys() {
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->window() == this) {
            child->installEventFilter(this);
        }
    }
}

bool KitDialog::eventFilter(QObject* watched, QEvent* event) {
    if (IsSwallowedKey(event)) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) {
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter that no button took ends here as well, so QDialog never presses a
// default button of its own choosing.
void KitDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || IsEnter(event->key())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void KitDialog::showEvent(QShowEvent* event) {
    WatchChildKeys(); // widgets added after FinishTemplate()
    QDialog::showEvent(event);
}

void KitDialog::contextMenuEvent(QContextMenuEvent* event) {
    windowMenu_->popup(event->globalPos());
}

} // namespace kit::ui
