/*
 * Shows the connection diagram page. Collect starts a DiagramRun and posts its first request.
 * OnResult feeds each result back to the run and posts each follow-up request until the run yields
 * text or a message. The shown bands are kept so that SavePicture can redraw the same diagram into
 * a file, while CopyDiagram copies the text edit's contents.
 */
#include "skyvane/pages/cnnt_view.h"

#include "common/platform/path_text.h"
#include "common/qt/japanese_font.h"
#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "skyvane/drawing/picture_file.h"
#include "skyvane/drawing/svg_picture.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "ui_cnnt_view.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <algorithm>
#include <vector>

namespace skyvane {

CCnntView::CCnntView(PageHost& host, QWidget* parent)
    : SkyvanePage(host, parent), ui_(std::make_unique<Ui::CnntView>()) {
    ui_->setupUi(this);
    BlockClipboardKeys(*ui_->diagramEdit); // the diagram is copied only through the edit menu
    // A fixed-pitch Japanese family with a typewriter hint keeps the text diagram's columns
    // aligned.
    QFont fixed(kit::FixedPitchJapaneseFamily());
    fixed.setStyleHint(QFont::TypeWriter);
    ui_->diagramEdit->setFont(fixed);
    ui_->diagramEdit->setAccessibleName(QString::fromUtf8("接続図"));
    SetDefaultButton(ui_->searchButton);
    connect(ui_->searchButton, &QPushButton::clicked, this, &CCnntView::Collect);
    connect(ui_->savePicture, &QPushButton::clicked, this, &CCnntView::SavePicture);
}

CCnntView::~CCnntView() = default;

void CCnntView::Collect() {
    Host().OpenProgress(SkyvaneStrings().Text(msg::kCollectingConnections));
    Host().PostRequest(run_.Start());
    SetDefaultButton(ui_->searchButton);
    ui_->diagramEdit->setFocus();
}

void CCnntView::OnResult(const MessageBlock& result) {
    auto outcome = run_.OnResult(result);
    // Results that are not the run's are ignored.
    if (!outcome)
        return;
    // While the run still has a next request, the progress dialog stays open.
    if (outcome->next) {
        Host().PostRequest(std::move(outcome->next));
        return;
    }
    if (outcome->shown) {
        QString text = kit::ToQString(*outcome->shown);
        // CRLF pairs are turned into LF before display.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        ui_->diagramEdit->setPlainText(text);
        // Bands are kept only for a run that ended without a message, so a diagram shown with an
        // error cannot be saved as a picture.
        shownBands_ = outcome->message == 0 ? run_.Bands() : std::vector<DiagramBand>();
        ui_->savePicture->setEnabled(!shownBands_.empty());
    }
    Host().CloseProgress();
    if (outcome->message != 0)
        ShowStopMessage(outcome->message);
    ui_->diagramEdit->setFocus();
}

void CCnntView::SavePicture() {
    if (shownBands_.empty())
        return;
    // The filters are listed in this order: PNG, then SVG when it can be written, then PDF.
    std::vector<std::pair<QString, std::string>> types{
        {QStringLiteral("PNG 画像 (*.png)"), ".png"}};
    if (CanWriteSvg())
        types.emplace_back(QStringLiteral("SVG 画像 (*.svg)"), ".svg");
    types.emplace_back(QStringLiteral("PDF 文書 (*.pdf)"), ".pdf");
    QStringList filters;
    for (const auto& type : types)
        filters << type.first;
    QFileDialog chooser(this, QStringLiteral("図を保存"),
                        kit::ToQString(Host().ProgramDirectory() / kit::PathFromUtf8("接続図.png")),
                        filters.join(QStringLiteral(";;")));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    if (kit::ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    std::filesystem::path file = kit::ToPath(chooser.selectedFiles().front());
    // For example, "net" saved with the SVG filter becomes "net.svg"; a filter not found in types
    // falls back to ".png".
    if (!PictureFormatOf(file)) {
        // A name without a picture extension gets the chosen type's.
        const auto chosen = std::find_if(types.begin(), types.end(), [&](const auto& t) {
            return t.first == chooser.selectedNameFilter();
        });
        file += chosen != types.end() ? chosen->second : std::string(".png");
    }
    // The error text is converted to CP932 for the stop box.
    if (const auto error = SaveDiagram(LayOutDiagram(shownBands_), file, *PictureFormatOf(file)))
        kit::ui::ShowStop(this, kit::ToCp932(*error));
}

void CCnntView::CopyDiagram() {
    const QString text = ui_->diagramEdit->toPlainText();
    // An empty diagram leaves the clipboard untouched.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

} // namespace skyvane
