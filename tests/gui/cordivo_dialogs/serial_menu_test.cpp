// Mode 0 end to end, offscreen: the main dialog over the real serial link
// thread against the serial handset simulator logs in, offers the menu, and
// logs out when the exit question is answered Yes.

#include "common/ui/message_box.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/transport/usb_thread.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace kit {
namespace {

constexpr int kComPort = 5;

template <typename Done> bool WaitUntil(Done done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

TEST(CordivoSerialMenuTest, ModeZeroLogsInShowsTheMenuAndLogsOut) {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        GTEST_SKIP() << "python3 is not installed (tools/kit.sh installs it)";
    }
    test::TempDir dir;
    const std::string programDir = dir.path().string() + "/";
    std::filesystem::create_directories(dir.path() / "handset");
    QProcess sim;
    sim.start(QStringLiteral("python3"),
              {QStringLiteral(KIT_HANDSET_SIM), QStringLiteral("--dir"),
               QString::fromStdString(dir.path().string()), QStringLiteral("--com"),
               QString::number(kComPort), QStringLiteral("--store"),
               QString::fromStdString((dir.path() / "handset").string())});
    bool ready = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
            ready = ready || (sim.canReadLine() && sim.readLine().startsWith("READY"));
            return ready;
        },
        5000))
        << sim.readAllStandardError().toStdString();

    LinkSession session;
    session.programDirectory = programDir;
    LinkResultRouter router;
    StartEvent startEvent;
    LinkThread::Options options{&session, &router, &startEvent, false, std::nullopt};
    CUsbThread link(options, SerialLinkConfig{kComPort, programDir, {}});
    link.start();
    startEvent.Wait();

    CordivoRun run;
    run.session = &session;
    run.router = &router;
    run.post = [&link](const LinkRequest& request) { link.Post(request); };
    ui::MessageScript messages;
    CordivoMainDialog dialog(run);
    dialog.show();
    auto* update = dialog.findChild<QPushButton*>(QStringLiteral("id1007"));
    ASSERT_TRUE(WaitUntil([&] { return update->isEnabled(); }, 10000))
        << "the menu after login; boxes: " << messages.shown().size();
    EXPECT_EQ(session.handsetIdentifier, "0123456789AB");
    EXPECT_TRUE(dialog.isEnabled());

    messages.Answer(ui::MessageAnswer::Yes);
    dialog.reject();
    EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }, 10000));
    EXPECT_EQ(run.endFlag, 0);
    EXPECT_EQ(messages.shown().size(), 1u) << "only the exit question";

    link.End();
    sim.write("quit\n");
    if (!sim.waitForFinished(3000)) {
        sim.kill();
        sim.waitForFinished();
    }
}

} // namespace
} // namespace kit
