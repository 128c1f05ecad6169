/*
 * Base of the pages: blocks from the sink go through Deliver, where progress blocks only update
 * the host's dialog text and every other block reaches the page's OnResult. The page also keeps
 * one default button that a bare Enter clicks.
 */
#include "skyvane/app/skyvane_page.h"

#include "common/ui/message_box.h"
#include "skyvane/console/skyvane_strings.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QPushButton>

namespace skyvane {

SkyvanePage::SkyvanePage(PageHost& host, QWidget* parent)
    : QWidget(parent), host_(host),
      sink_([this](MessageBlockPtr block) { Deliver(std::move(block)); }, this) {}

void SkyvanePage::PostAutoSearch() {
    // Queued, so the search runs only after the current event has been handled.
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

void SkyvanePage::SetDefaultButton(QPushButton* button) {
    // The previous default loses its mark; `button` is dereferenced, so it must not be null.
    if (defaultButton_ != nullptr)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    button->setDefault(true);
}

void SkyvanePage::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && defaultButton_ != nullptr &&
        defaultButton_->isEnabled()) {
        defaultButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace skyvane
