/*
 * Gives every page its links to the frame: a queued result sink that passes each block to Deliver
 * in the user-interface thread, a filter created on first use that blocks the clipboard and undo
 * keys, and the default button for Enter. Deliver sends progress texts to the host's dialog and
 * every other block to the page's OnResult.
 */
#include "skyvane/pages/skyvane_page.h"

#include "common/ui/message_box.h"
#include "skyvane/operations/skyvane_strings.h"

#include <QKeyEvent>
#include <QMetaObject>

namespace skyvane {
namespace {

// Swallows the clipboard and undo keys in the fields it watches.
class ClipboardKeyBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShortcutOverride is caught as well, so a shortcut bound to the same keys cannot act
        // while the field has the focus.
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
      sink_([this](MessageBlockPtr block) { Deliver(std::move(block)); }, this),
      enterKeys_(new kit::ui::EnterKeyButtons(*this)) {}

void SkyvanePage::PostAutoSearch() {
    // Because the call is queued, AutoSearch runs from the event loop after ActivatePage has
    // returned.
    QMetaObject::invokeMethod(
        this, [this] { AutoSearch(); }, Qt::QueuedConnection);
}

void SkyvanePage::Deliver(MessageBlockPtr block) {
    // Progress blocks never reach OnResult; they only change the dialog's text, which CMainFrame
    // skips when no dialog is open.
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
    // One blocker serves all of a page's fields; it is created on first use and owned by the page.
    if (clipboardKeyBlocker_ == nullptr)
        clipboardKeyBlocker_ = new ClipboardKeyBlocker(this);
    field.installEventFilter(clipboardKeyBlocker_);
}

void SkyvanePage::SetDefaultButton(QPushButton* button) {
    enterKeys_->SetDefaultButton(button);
}

} // namespace skyvane
