/*
 * Runs the activity box. A 200 ms timer steps the bar from 0 to 10 and back to 0, and the cancel
 * button disables itself and calls the supplied callback. Key filtering and a guarded closeEvent
 * mean that only Finish can close the box.
 */
#include "skyvane/pages/progress_dialog.h"

#include "ui_progress_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace skyvane {
namespace {

bool IsProgressSwallowedKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    // Space passes through so a focused cancel button can still be pressed from the keyboard;
    // every other key press and shortcut override is swallowed.
    return static_cast<const QKeyEvent*>(event)->key() != Qt::Key_Space;
}

} // namespace

ProgressDialog::ProgressDialog(const QString& text, std::function<void()> cancel, QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::ProgressDialog>()), cancel_(std::move(cancel)) {
    ui_->setupUi(this);
    FinishTemplate();
    setModal(false);
    ui_->messageLabel->setText(text);
    // The range has eleven steps, 0 to 10, matching the counter's wrap in timerEvent.
    ui_->progressBar->setRange(0, 10);
    ui_->progressBar->setValue(0);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &ProgressDialog::Cancel);
    timer_.start(kTickMs, this);
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::SetText(const QString& text) {
    ui_->messageLabel->setText(text);
}

QString ProgressDialog::Text() const {
    return ui_->messageLabel->text();
}

void ProgressDialog::Finish() {
    timer_.stop();
    // finishing_ is set before close() so that closeEvent accepts this one close.
    finishing_ = true;
    close();
}

void ProgressDialog::Cancel() {
    // Disabling the button first means the callback runs at most once for each dialog.
    ui_->cancelButton->setEnabled(false);
    ui_->messageLabel->setText(QString::fromUtf8("処理を中断しています"));
    if (cancel_)
        cancel_();
}

void ProgressDialog::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        KitDialog::timerEvent(event);
        return;
    }
    ui_->progressBar->setValue(counter_);
    // One step per tick, showing 0, 1, …, 10 and then 0 again, so a full sweep takes eleven ticks,
    // or 2.2 s.
    counter_ = counter_ < 10 ? counter_ + 1 : 0;
}

bool ProgressDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Only events for widgets whose window is this dialog are swallowed; all others go on to
    // KitDialog.
    if (widget != nullptr && widget->window() == this && IsProgressSwallowedKey(event)) {
        event->accept();
        return true;
    }
    return KitDialog::eventFilter(watched, event);
}

void ProgressDialog::keyPressEvent(QKeyEvent* event) {
    if (IsProgressSwallowedKey(event)) {
        event->accept();
        return;
    }
    KitDialog::keyPressEvent(event);
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    // Any close that Finish did not start is ignored.
    if (!finishing_) {
        event->ignore();
        return;
    }
    timer_.stop();
    KitDialog::closeEvent(event);
}

} // namespace skyvane
