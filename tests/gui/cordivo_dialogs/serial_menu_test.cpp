// Mode 0 end to end, offscreen: the main dialog over the real serial link
// thread against the serial handset simulator logs in, offers the menu, and
// logs out when the exit question is answered Yes.

#include "common/ui/message_box.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/transport/usb_thread.h"
#include "tests/support/link_run.h"
#include "tests/support/serial_handset.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kit {
namespace {

constexpr int kComPort = 5;

using test::WaitUntil;

TEST(CordivoSerialMenuTest, ModeZeroLogsInShowsTheMenuAndLogsOut) {
    if (const std::string tool = test::MissingTool({"python3"}); !tool.empty()) {
        GTEST_SKIP() << tool << " is not installed (tools/kit.sh installs it)";
    }
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "handset");
    test::HandsetSimulator sim(dir.path(), kComPort, dir.path() / "handset");
    ASSERT_TRUE(sim.Start()) << sim.Errors();

    test::LinkRun link(dir.path());
    link.Start<CUsbThread>(SerialLinkConfig{kComPort, dir.path(), {}});

    CordivoRun run = link.DialogRun();
    ui::MessageScript messages;
    CordivoMainDialog dialog(run);
    dialog.show();
    auto* update = dialog.findChild<QPushButton*>(QStringLiteral("programUpdateButton"));
    ASSERT_TRUE(WaitUntil([&] { return update->isEnabled(); }, 10000))
        << "the menu after login; boxes: " << messages.shown().size();
    EXPECT_EQ(link.session.handsetIdentifier, "0123456789AB");
    EXPECT_TRUE(dialog.isEnabled());

    messages.Answer(ui::MessageAnswer::Yes);
    dialog.reject();
    EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }, 10000));
    EXPECT_EQ(run.endFlag, 0);
    EXPECT_EQ(messages.shown().size(), 1u) << "only the exit question";

    link.thread->End();
}

} // namespace
} // namespace kit
