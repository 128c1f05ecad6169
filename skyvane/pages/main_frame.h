#pragma once

// CMainFrame: Skyvane's one window. It holds the six pages for the whole run
// and shows one at a time, switched from the "設定(&S)" menu; it owns the
// link to the worker thread and the shared progress dialog.

#include "common/settings/shared_settings.h"
#include "skyvane/forms/page_activation.h"
#include "skyvane/pages/page_host.h"
#include "skyvane/pages/progress_dialog.h"
#include "skyvane/pages/worker_link.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class QMenu;
class QStackedWidget;

namespace skyvane {

class CIpsetView;
class CSkyvaneView;
class SkyvanePage;

class CMainFrame : public QMainWindow, public PageHost {
    Q_OBJECT

public:
    CMainFrame(const kit::SharedSettings& settings, std::unique_ptr<WorkerLink> worker,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Starts the worker, activates every page once and then the main page
    // (which searches when automatic view change is on), and sizes the frame
    // to the largest page. False, after message 115, when the worker did not
    // start.
    bool Start();

    SkyvanePage& Page(int page);
    CSkyvaneView& MainView();
    CIpsetView& IpsetView();
    int ActivePageIndex() const;
    ProgressDialog* Progress() const { return progress_; }

    // PageHost
    void PostRequest(MessageBlockPtr block) override;
    void OpenProgress(const std::string& text) override;
    void SetProgressText(const std::string& text) override;
    void CloseProgress() override;
    void ActivatePage(int page) override;
    void HandOverIpChange(const IpChangeTarget& target) override;
    std::size_t BatchWidth() const override { return worker_->Width(); }
    const std::filesystem::path& ProgramDirectory() const override {
        return settings_.programDirectory;
    }
    QWidget& Frame() override { return *this; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void OpenAbout();
    void StopWorker();

    kit::SharedSettings settings_;
    std::unique_ptr<WorkerLink> worker_;
    bool workerRunning_ = false;
    PageActivation activation_;
    QStackedWidget* stack_;
    std::array<SkyvanePage*, kPageCount> pages_{};
    QMenu* keyEditMenu_ = nullptr;     // menu 130: the encryption-type page's key
    QMenu* diagramEditMenu_ = nullptr; // menu 131: the connection diagram
    QPointer<ProgressDialog> progress_;
    QSize largestPage_;
};

} // namespace skyvane
