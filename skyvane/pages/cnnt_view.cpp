#include "skyvane/pages/cnnt_view.h"

#include "ui_cnnt_view.h"

namespace skyvane {

CCnntView::CCnntView(PageHost& host, QWidget* parent)
    : SkyvanePage(host, parent), ui_(std::make_unique<Ui::CnntView>()) {
    ui_->setupUi(this);
    ui_->id1033->setEnabled(false);
    BlockClipboardKeys(*ui_->id1032); // the diagram is copied only through the edit menu
    QFont fixed(QStringLiteral("IPAGothic"));
    fixed.setStyleHint(QFont::TypeWriter);
    ui_->id1032->setFont(fixed);
}

CCnntView::~CCnntView() = default;

} // namespace skyvane
