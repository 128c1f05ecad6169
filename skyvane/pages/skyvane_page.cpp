#include "skyvane/pages/skyvane_page.h"

#include "common/ui/message_box.h"
#include "skyvane/operations/skyvane_strings.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QPushButton>

namespace skyvane {
namespace {

// Swallows the clipboard and undo keys in the fields it watches.
class ClipboardKeyBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
                key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo)) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

SkyvanePage::SkyvanePage(PageHost& host, QWidget* parent)
    : QWidget(parent), host_(host),
      sink_([this](MessageBlockPtr block) { Deliver(std::move(block)); }, this) {}

void SkyvanePage::PostAutoSearch() {
    QMetaObject::invokeMethod(
        this, [this] { AutoSearch(); }, Qt::QueuedConnection);
}

void SkyvanePage::Deliver(MessageBlockPtr block) {
    if (block->code == code::kProgress) {
        host_.SetProgressText(block->text);
        return;
    }
    OnResult(*block);
}

void SkyvanePage::ShowStopMessage(int id) {
    kit::ui::ShowStop(this, SkyvaneStrings().Text(id));
}

void SkyvanePage::BlockClipboardKeys(QWidget& field) {
    if (clipboardKeyBlocker_ == nullptr)
        clipboardKeyBlocker_ = new ClipboardKeyBlocker(this);
    field.installEventFilter(clipboardKeyBlocker_);
}

void SkyvanePage::SetDefaultButton(QPushButton* button) {
    if (defaultButton_ != nullptr)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    button->setDefault(true);
}

void SkyvanePage::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The numeric keypad's Enter carries the keypad modifier; it is Enter all the same.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier && defaultButton_ != nullptr &&
        defaultButton_->isEnabled()) {
        defaultButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace skyvane
