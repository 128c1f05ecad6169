#include "skyvane/pages/cnnt_view.h"

#include "common/qt/qt_text.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "ui_cnnt_view.h"

#include <QClipboard>
#include <QGuiApplication>

namespace skyvane {
namespace {

// The diagram lines up in character cells: the system's fixed-pitch Japanese
// font (Debian's fonts-ipafont-gothic on Linux).
#if defined(_WIN32)
const char* const kDiagramFont = "MS Gothic";
#else
const char* const kDiagramFont = "IPAGothic";
#endif

} // namespace

CCnntView::CCnntView(PageHost& host, QWidget* parent)
    : SkyvanePage(host, parent), ui_(std::make_unique<Ui::CnntView>()) {
    ui_->setupUi(this);
    BlockClipboardKeys(*ui_->id1032); // the diagram is copied only through the edit menu
    QFont fixed(QString::fromLatin1(kDiagramFont));
    fixed.setStyleHint(QFont::TypeWriter);
    ui_->id1032->setFont(fixed);
    ui_->id1032->setAccessibleName(QString::fromUtf8("接続図"));
    SetDefaultButton(ui_->id1033);
    connect(ui_->id1033, &QPushButton::clicked, this, &CCnntView::Collect);
}

CCnntView::~CCnntView() = default;

void CCnntView::Collect() {
    Host().OpenProgress(SkyvaneStrings().Text(msg::kCollectingConnections));
    Host().PostRequest(run_.Start());
    SetDefaultButton(ui_->id1033);
    ui_->id1032->setFocus();
}

void CCnntView::OnResult(const MessageBlock& result) {
    auto outcome = run_.OnResult(result);
    if (!outcome)
        return;
    if (outcome->next) {
        Host().PostRequest(std::move(outcome->next));
        return;
    }
    if (outcome->shown) {
        QString text = kit::ToQString(*outcome->shown);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        ui_->id1032->setPlainText(text);
    }
    Host().CloseProgress();
    if (outcome->message != 0)
        ShowStopMessage(outcome->message);
    ui_->id1032->setFocus();
}

void CCnntView::CopyDiagram() {
    const QString text = ui_->id1032->toPlainText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

} // namespace skyvane
