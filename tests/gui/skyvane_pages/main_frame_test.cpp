/*
 * Tests the main window with a recording worker in place of the worker thread. Start starts the
 * worker and, when viewChange is set, runs the first search. Menu actions switch pages, tell the
 * worker which page's sink gets results, and set the window title; with viewChange set, a switch
 * also starts that page's operation. While progress is open, the central widget and menu bar are
 * disabled and closing the window is refused. A test reply delivered to the active page ends the
 * operation. Other tests cover the progress dialog's timer, keys and cancel, hand-over to the IP
 * page, the about box and the diagram copy action.
 */
#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/about_dialog.h"
#include "skyvane/pages/main_frame.h"
#include "skyvane/pages/progress_dialog.h"
#include "skyvane/pages/skyvane_page.h"
#include "tests/gui/skyvane_pages/fake_host.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

// Stands in for the worker thread: records what the frame posts and which
// page receives the results.
class RecordingWorker : public WorkerLink {
public:
    // Kept in the fixture, so the tests can read it after the frame that owns the worker has
    // closed. startResult decides what Start returns, and posted keeps only the codes.
    struct Record {
        bool startResult = true;
        bool stopped = false;
        std::vector<std::uint32_t> posted;
        ResultSink* activeView = nullptr;
    };
    explicit RecordingWorker(Record& record) : record_(record) {}
    bool Start() override { return record_.startResult; }
    void Stop() override { record_.stopped = true; }
    void Post(MessageBlockPtr block) override { record_.posted.push_back(block->code); }
    void SetActiveView(ResultSink* view) override { record_.activeView = view; }
    std::size_t Width() const override { return 1; }

private:
    // A reference to the fixture's record; the frame owns the worker, but the record outlives
    // both.
    Record& record_;
};

class MainFrameTest : public ::testing::Test {
protected:
    // Starts from the program's initial shared settings and overrides only viewChange. The frame
    // takes ownership of a worker that writes into the fixture's record.
    std::unique_ptr<CMainFrame> Make(int viewChange) {
        kit::SharedSettings settings = kit::InitialSharedSettings(kit::SettingsProgram::Skyvane);
        settings.viewChange = viewChange;
        return std::make_unique<CMainFrame>(settings, std::make_unique<RecordingWorker>(worker));
    }
    // Processing events after the trigger lets any work the action queued run before the test
    // checks the result.
    void Choose(CMainFrame& frame, const char* id) {
        frame.findChild<QAction*>(QString::fromLatin1(id))->trigger();
        QCoreApplication::processEvents();
    }
    // Delivers a failed reply with a fixed message id to whichever page is active. That ends its
    // operation and closes progress, and the message box is answered by the message script.
    void Answer(CMainFrame& frame, std::uint32_t start = code::kStartSearch) {
        frame.Page(frame.ActivePageIndex()).Deliver(test::Result(start, false, 118));
    }

    RecordingWorker::Record worker;
    kit::ui::MessageScript messages;
};

TEST_F(MainFrameTest, WithViewChangeEverySwitchToAnotherPageSearches) {
    auto frame = Make(1);
    ASSERT_TRUE(frame->Start());
    frame->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(worker.posted, std::vector<std::uint32_t>{code::kStartSearch}) << "start-up search";
    EXPECT_EQ(frame->ActivePageIndex(), kMainPage);
    EXPECT_EQ(worker.activeView, &frame->Page(kMainPage).Sink());
    ASSERT_NE(frame->Progress(), nullptr);
    EXPECT_FALSE(frame->centralWidget()->isEnabled());
    EXPECT_FALSE(frame->menuBar()->isEnabled());
    Answer(*frame);
    EXPECT_EQ(frame->Progress(), nullptr);
    EXPECT_TRUE(frame->centralWidget()->isEnabled());

    struct Switch {
        const char* action;
        int page;
        std::uint32_t start; // what the switch starts by itself; 0 for nothing
        const char* title;
    };
    // Choosing the encryption page a second time starts nothing, because it is already active. The
    // final switch back to the main page searches again, because it comes from another page.
    for (const auto& s :
         {Switch{"encryptionPageAction", kEncryptionPage, code::kStartSearch, "暗号タイプ設定"},
          Switch{"encryptionPageAction", kEncryptionPage, 0, "暗号タイプ設定"},
          Switch{"diagramPageAction", kDiagramPage, code::kStartDiagram, "接続図表示"},
          Switch{"optionsPageAction", kOptionsPage, code::kStartSearch, "オプション設定"},
          Switch{"autoRegisterPageAction", kAutoRegisterPage, code::kStartSearch, "自動登録"},
          Switch{"mainPageAction", kMainPage, code::kStartSearch, "各種設定"}}) {
        SCOPED_TRACE(s.action);
        worker.posted.clear();
        Choose(*frame, s.action);
        EXPECT_EQ(frame->ActivePageIndex(), s.page);
        EXPECT_EQ(worker.activeView, &frame->Page(s.page).Sink());
        EXPECT_EQ(frame->windowTitle(),
                  QString::fromUtf8("Skyvane - ") + QString::fromUtf8(s.title));
        EXPECT_EQ(worker.posted, s.start != 0 ? std::vector<std::uint32_t>{s.start}
                                              : std::vector<std::uint32_t>{});
        // Answering closes progress so the next action runs on an idle frame.
        if (s.start != 0)
            Answer(*frame, s.start);
    }
    // With the main page active, the key edit menu is hidden.
    EXPECT_TRUE(
        frame->findChild<QMenu*>(QStringLiteral("keyEditMenu"))->menuAction()->isVisible() ==
        false);
}

TEST_F(MainFrameTest, WithoutViewChangeNothingSearchesByItself) {
    auto frame = Make(0);
    ASSERT_TRUE(frame->Start());
    for (const char* action :
         {"encryptionPageAction", "optionsPageAction", "mainPageAction", "diagramPageAction"})
        Choose(*frame, action);
    EXPECT_TRUE(worker.posted.empty());
    EXPECT_EQ(frame->Progress(), nullptr);
    // The diagram page was chosen last, so its edit menu is visible.
    EXPECT_TRUE(
        frame->findChild<QMenu*>(QStringLiteral("diagramEditMenu"))->menuAction()->isVisible());
}

TEST_F(MainFrameTest, WorkerThatDoesNotStartIsReported) {
    // A worker that fails to start makes Start return false and show the start-failure message,
    // and nothing is posted.
    worker.startResult = false;
    auto frame = Make(1);
    EXPECT_FALSE(frame->Start());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{SkyvaneStrings().Text(msg::kWorkerStartFailed)});
    EXPECT_TRUE(worker.posted.empty());
}

TEST_F(MainFrameTest, ProgressDialogCyclesCancelsAndIgnoresKeys) {
    auto frame = Make(0);
    ASSERT_TRUE(frame->Start());
    frame->show();
    frame->OpenProgress(SkyvaneStrings().Text(msg::kSearching));
    ProgressDialog* first = frame->Progress();
    // A second open while one is showing keeps the first dialog and its text.
    frame->OpenProgress("other");
    EXPECT_EQ(frame->Progress(), first) << "one progress dialog at a time";
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text(), kit::ToQString(SkyvaneStrings().Text(msg::kSearching)));

    auto* bar = first->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    EXPECT_EQ(bar->maximum(), 10);
    // Three ticks plus a margin, so at least one tick must have moved the bar.
    QTest::qWait(ProgressDialog::kTickMs * 3 + 100);
    EXPECT_GE(bar->value(), 1) << "the bar moves every 200 ms";

    // Escape, Return and Alt+F4 must not close the dialog, and neither may close() below.
    for (auto key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F4})
        QTest::keyClick(first, key, key == Qt::Key_F4 ? Qt::AltModifier : Qt::NoModifier);
    first->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->Progress(), first) << "neither keys nor closing end it";

    auto* cancel = first->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    // Cancel posts kCancel, disables itself so it cannot post twice, and changes the text while
    // the worker stops.
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(worker.posted, std::vector<std::uint32_t>{code::kCancel});
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(first->Text(), QString::fromUtf8("処理を中断しています"));

    // Only CloseProgress ends the dialog, which enables the window again.
    frame->CloseProgress();
    EXPECT_EQ(frame->Progress(), nullptr);
    EXPECT_TRUE(frame->centralWidget()->isEnabled());
}

TEST_F(MainFrameTest, IpChangeHandOverFillsAndShowsThePageAndBackReturns) {
    auto frame = Make(1);
    ASSERT_TRUE(frame->Start());
    QCoreApplication::processEvents();
    Answer(*frame);
    worker.posted.clear();
    // Fields in the order MAC, system name, address, mask, gateway, DHCP flag.
    frame->HandOverIpChange({"0080451200a1", "AP-1", "10.0.0.9", "255.0.0.0", "", "0"});
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->ActivePageIndex(), kIpChangePage);
    EXPECT_TRUE(worker.posted.empty()) << "the IP page does not search";
    EXPECT_EQ(frame->findChild<QLineEdit*>(QStringLiteral("systemNameEdit"))->text(),
              QStringLiteral("AP-1"));
    // Going back to the main page searches, because viewChange is set for this frame.
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("backButton")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->ActivePageIndex(), kMainPage);
    EXPECT_EQ(worker.posted, std::vector<std::uint32_t>{code::kStartSearch});
}

TEST_F(MainFrameTest, AboutBoxAndClosingStopTheWorker) {
    auto frame = Make(0);
    ASSERT_TRUE(frame->Start());
    QString title;
    {
        // Answers the about box with 1 and records its title. The script's scope ends before the
        // later steps, so it answers no other dialog.
        kit::ui::ModalScript modal([&](QDialog& dialog) {
            title = dialog.windowTitle();
            return 1;
        });
        frame->findChild<QAction*>(QStringLiteral("aboutAction"))->trigger();
    }
    EXPECT_EQ(title, QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));
    frame->show();
    frame->OpenProgress("busy");
    // Closing is refused while progress is open, and the worker keeps running.
    EXPECT_FALSE(frame->close()) << "an operation runs";
    EXPECT_FALSE(worker.stopped);
    frame->CloseProgress();
    // Once progress is closed, closing succeeds and stops the worker.
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(worker.stopped);
}

TEST_F(MainFrameTest, DiagramEditMenuCopiesTheDiagram) {
    auto frame = Make(1);
    ASSERT_TRUE(frame->Start());
    Answer(*frame);
    Choose(*frame, "diagramPageAction"); // starts the diagram's first band
    // Two replies, one for each band. The ASCII text is the same bytes in Shift-JIS, so it needs
    // no encoding here.
    for (int band = 0; band < 2; ++band) {
        auto result = test::Result(code::kStartDiagram, true);
        result->text = "BAND\r\n";
        frame->Page(kDiagramPage).Deliver(std::move(result));
    }
    QGuiApplication::clipboard()->clear();
    Choose(*frame, "copyDiagramAction");
    // The copy action copies the diagram text with its CRLF turned into LF.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("BAND\n")));
}

} // namespace
} // namespace skyvane
