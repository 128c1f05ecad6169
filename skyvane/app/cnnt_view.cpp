/*
 * Page whose text view shows a diagram in a fixed-pitch font. An event filter on that view
 * swallows the copy, paste, cut and undo keys, and another control starts disabled.
 */
#include "skyvane/app/cnnt_view.h"

#include "ui_cnnt_view.h"

#include <QKeyEvent>

namespace skyvane {

CCnntView::CCnntView(PageHost& host, QWidget* parent)
    : SkyvanePage(host, parent), ui_(std::make_unique<Ui::CnntView>()) {
    ui_->setupUi(this);
    ui_->id1033->setEnabled(false);
    ui_->id1032->installEventFilter(this);
    QFont fixed(QStringLiteral("IPAGothic"));
    // When the named family is missing, the TypeWriter hint lets Qt fall back to a fixed-pitch
    // font.
    fixed.setStyleHint(QFont::TypeWriter);
    ui_->id1032->setFont(fixed);
}

CCnntView::~CCnntView() = default;

// The diagram is copied only through the edit menu.
bool CCnntView::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride is caught too, so those shortcuts never reach the view by either route.
    if (watched == ui_->id1032 &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo)) {
            event->accept();
            return true;
        }
    }
    return SkyvanePage::eventFilter(watched, event);
}

} // namespace skyvane
