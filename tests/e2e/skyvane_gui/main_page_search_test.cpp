// Skyvane's frame with the real worker thread, started in the PC namespace of
// a test LAN (tools/testlan/testlan.sh): the main page searches by itself at
// start-up and lists the simulated devices.

#include "common/ui/message_box.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "skyvane/pages/main_frame.h"
#include "skyvane/pages/skyvane_view.h"

#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

// Skips whenever TESTLAN_SKIP is set, even inside the LAN, and otherwise when TESTLAN_PC_NS is
// unset.
TEST(SkyvaneMainPageE2e, SearchesAtStartUpAndListsTheSimulatedDevices) {
    if (const char* reason = std::getenv("TESTLAN_SKIP"))
        GTEST_SKIP() << reason;
    if (std::getenv("TESTLAN_PC_NS") == nullptr)
        GTEST_SKIP() << "broadcasts only inside the test LAN: run it through testlan.sh (ctest)";

    // The empty check on messages at the end makes it a failure if the search showed any message
    // box.
    kit::ui::MessageScript messages;
    kit::SharedSettings settings = kit::InitialSharedSettings(kit::SettingsProgram::Skyvane);
    settings.viewChange = 1;
    CMainFrame frame(settings, std::make_unique<ThreadWorkerLink>(WorkerConfig{}));
    ASSERT_TRUE(frame.Start());
    frame.show();

    DeviceListCtrl& list = frame.MainView().List();
    // Waiting for the progress to appear (within 2 s) before waiting for it to vanish (within 10
    // s) keeps the second wait from passing before the start-up search has begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Progress() != nullptr; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Progress() == nullptr; }, 10000));
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_EQ(list.topLevelItemCount(), 3);
    // Rows are expected in this order: the kind is read from the model row, the IP from the item's
    // text.
    const std::pair<const char*, const char*> expected[] = {
        {"AP", "10.77.0.21"}, {"IPCL", "10.77.0.10"}, {"ST", "10.77.0.9"}};
    for (int row = 0; row < 3; ++row) {
        const auto& [kind, ip] = expected[row];
        EXPECT_EQ(list.Model().rows()[static_cast<std::size_t>(row)][kColumnKindName], kind);
        EXPECT_EQ(list.topLevelItem(row)->text(kColumnIp), QString::fromLatin1(ip));
    }
    EXPECT_EQ(list.topLevelItem(0)->text(kColumnSystemName), QStringLiteral("AP-1"));
}

} // namespace
} // namespace skyvane
