/*
 * Builds the single window: a stacked widget holding all six pages for the whole run, a settings
 * menu that switches between them, and two edit menus shown only with their own pages. Start
 * launches the worker and activates every page once. ActivatePage then routes the worker's results
 * to the chosen page, may queue its automatic search, and grows the fixed window to the largest
 * page seen so far. The progress dialog is shared: OpenProgress disables the frame and ignores a
 * second request, CloseProgress enables it again, and closing the window is refused while a dialog
 * is open.
 */
#include "skyvane/pages/main_frame.h"

#include "common/qt/qt_text.h"
#include "common/ui/control_id.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/about_dialog.h"
#include "skyvane/pages/atent_view.h"
#include "skyvane/pages/cnnt_view.h"
#include "skyvane/pages/device_images.h"
#include "skyvane/pages/ipset_view.h"
#include "skyvane/pages/opt_view.h"
#include "skyvane/pages/progress_dialog.h"
#include "skyvane/pages/skyvane_view.h"
#include "skyvane/pages/wep_view.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStackedWidget>

namespace skyvane {

CMainFrame::CMainFrame(const kit::SharedSettings& settings, std::unique_ptr<WorkerLink> worker,
                       QWidget* parent)
    : QMainWindow(parent), settings_(settings), worker_(std::move(worker)),
      activation_(settings.viewChange), stack_(new QStackedWidget(this)) {
    setWindowTitle(QStringLiteral("Skyvane"));
    setWindowIcon(ProgramIcon());
    // A fixed window: no maximize box, no resizable border.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setCentralWidget(stack_);
    // Each page must sit at its constant's index, because Page, the casts in MainView, IpsetView
    // and BuildMenus, and the stack index all depend on this order.
    pages_ = {new CSkyvaneView(*this),        new CIpsetView(*this), new CWepView(*this),
              new COptView(*this, settings_), new CAtEntView(*this), new CCnntView(*this)};
    for (SkyvanePage* page : pages_)
        stack_->addWidget(page);
    BuildMenus();
}

CMainFrame::~CMainFrame() {
    // An open dialog is finished first so that its close is accepted; the worker is stopped only
    // if it is still running.
    if (progress_)
        progress_->Finish();
    StopWorker();
}

void CMainFrame::BuildMenus() {
    auto action = [](QMenu* menu, const char* text, const char* name, int id) {
        QAction* item = menu->addAction(QString::fromUtf8(text));
        item->setObjectName(QString::fromLatin1(name));
        // Besides its object name, each action carries its numeric control id as a property.
        item->setProperty(kit::ui::kControlIdProperty, id);
        return item;
    };
    QMenu* pagesMenu = menuBar()->addMenu(QString::fromUtf8("設定(&S)"));
    pagesMenu->setObjectName(QStringLiteral("settingsMenu"));
    const struct {
        const char* text;
        const char* name;
        int id;
    } pageItems[] = {{"各種設定(&S)...", "mainPageAction", 32777},
                     {"暗号タイプ設定(&E)...", "encryptionPageAction", 32778},
                     {"オプション設定(&O)...", "optionsPageAction", 32776},
                     {"自動登録(&A)...", "autoRegisterPageAction", 32780},
                     {"接続図表示(&V)...", "diagramPageAction", 32779}};
    // pageOf pairs with pageItems by index, so both arrays must keep the same length and order.
    const int pageOf[] = {kMainPage, kEncryptionPage, kOptionsPage, kAutoRegisterPage,
                          kDiagramPage};
    for (std::size_t i = 0; i < std::size(pageItems); ++i) {
        const int page = pageOf[i];
        connect(action(pagesMenu, pageItems[i].text, pageItems[i].name, pageItems[i].id),
                &QAction::triggered, this, [this, page] { ActivatePage(page); });
    }
    pagesMenu->addSeparator();
    connect(action(pagesMenu, "閉じる(&X)", "closeAction", 57665), &QAction::triggered, this,
            &QWidget::close);
    connect(action(pagesMenu, "ﾊﾞｰｼﾞｮﾝ情報(&A)...", "aboutAction", 57664), &QAction::triggered,
            this, &CMainFrame::OpenAbout);

    // The edit menus of templates 130 and 131, shown with their pages. The
    // key's commands belong to the encryption-type page; the diagram's copies
    // the connection diagram page's text.
    keyEditMenu_ = menuBar()->addMenu(QString::fromUtf8("編集(&E)"));
    keyEditMenu_->setObjectName(QStringLiteral("keyEditMenu"));
    // The key edit menu reuses the actions that the encryption-type page provides.
    keyEditMenu_->addActions(static_cast<CWepView&>(Page(kEncryptionPage)).KeyEditActions());
    diagramEditMenu_ = menuBar()->addMenu(QString::fromUtf8("編集(&E)"));
    diagramEditMenu_->setObjectName(QStringLiteral("diagramEditMenu"));
    connect(action(diagramEditMenu_, "接続図をｺﾋﾟｰ(&C)", "copyDiagramAction", 32773),
            &QAction::triggered, this,
            [this] { static_cast<CCnntView&>(Page(kDiagramPage)).CopyDiagram(); });
    // Both edit menus start hidden; ActivatePage shows the one that belongs to the current page.
    keyEditMenu_->menuAction()->setVisible(false);
    diagramEditMenu_->menuAction()->setVisible(false);
}

bool CMainFrame::Start() {
    // The flag records whether the start succeeded, so StopWorker stops only a worker that
    // actually started.
    workerRunning_ = worker_->Start();
    if (!workerRunning_) {
        kit::ui::ShowStop(this, SkyvaneStrings().Text(msg::kWorkerStartFailed));
        return false;
    }
    // Activating each page once lets largestPage_ take in the size of every page; activating the
    // main page last leaves it as the current page.
    for (int page = 0; page < kPageCount; ++page)
        ActivatePage(page);
    ActivatePage(kMainPage);
    return true;
}

void CMainFrame::ActivatePage(int page) {
    SkyvanePage& view = Page(page);
    // PageActivation decides from the view-change setting whether this switch runs the automatic
    // search.
    if (activation_.Activate(page))
        view.PostAutoSearch();
    // From here on, worker results and progress texts go to this page's sink.
    worker_->SetActiveView(&view.Sink());

    setWindowTitle(QStringLiteral("Skyvane - ") +
                   QString::fromUtf8(PageTitle(page).data(), PageTitle(page).size()));
    stack_->setCurrentIndex(page);
    keyEditMenu_->menuAction()->setVisible(page == kEncryptionPage);
    diagramEditMenu_->menuAction()->setVisible(page == kDiagramPage);

    // The frame keeps the largest page size it has seen and fits itself to it.
    largestPage_ = largestPage_.expandedTo(view.sizeHint()).expandedTo(view.minimumSizeHint());
    stack_->setMinimumSize(largestPage_);
    // setFixedSize both fits the window to the stack and keeps the user from resizing it.
    setFixedSize(sizeHint());
}

SkyvanePage& CMainFrame::Page(int page) {
    // at() throws std::out_of_range for any index outside 0 to kPageCount-1.
    return *pages_.at(static_cast<std::size_t>(page));
}

CSkyvaneView& CMainFrame::MainView() {
    return static_cast<CSkyvaneView&>(Page(kMainPage));
}

CIpsetView& CMainFrame::IpsetView() {
    return static_cast<CIpsetView&>(Page(kIpChangePage));
}

int CMainFrame::ActivePageIndex() const {
    // Returns -1 while no page has been activated.
    return activation_.active().value_or(-1);
}

void CMainFrame::PostRequest(MessageBlockPtr block) {
    worker_->Post(std::move(block));
}

void CMainFrame::OpenProgress(const std::string& text) {
    // A call made while a dialog is open is ignored, and the dialog's text stays unchanged.
    if (progress_)
        return;
    // The frame takes no input while an operation runs, so no second one starts.
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    progress_ = new ProgressDialog(
        kit::ToQString(text), [this] { worker_->Post(MessageBlock::make(code::kCancel)); }, this);
    // The dialog deletes itself once Finish closes it, and progress_, being a QPointer, becomes
    // null when the dialog is destroyed.
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    progress_->show();
}

void CMainFrame::SetProgressText(const std::string& text) {
    if (progress_)
        progress_->SetText(kit::ToQString(text));
}

void CMainFrame::CloseProgress() {
    if (progress_)
        progress_->Finish();
    // The pointer is cleared here without waiting for the deferred delete, so a new dialog can
    // open right away.
    progress_ = nullptr;
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
    raise();
    activateWindow();
}

void CMainFrame::HandOverIpChange(const IpChangeTarget& target) {
    // The page is filled before it is activated, so it already shows the handed-over device when
    // it appears.
    IpsetView().Fill(target);
    ActivatePage(kIpChangePage);
}

void CMainFrame::OpenAbout() {
    AboutDialog about(this);
    kit::ui::RunModal(about);
}

void CMainFrame::StopWorker() {
    // A second call does nothing because the flag is cleared after the first; both the destructor
    // and closeEvent call this.
    if (workerRunning_)
        worker_->Stop();
    workerRunning_ = false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (progress_) {
        event->ignore(); // an operation runs: the frame is disabled
        return;
    }
    // The worker is stopped before the window closes.
    StopWorker();
    QMainWindow::closeEvent(event);
}

} // namespace skyvane
