// Automatic registration through the real worker against a simulated access
// point in registration mode (operation timers a tenth of their length): a
// registered handset and the access point's restart, and a cancel that ends
// registration mode on the access point.

#include "tests/e2e/skyvane/test_lan.h"

namespace skyvane {
namespace {

MessageBlockPtr Registration(const char* ip, const char* mac) {
    auto request = MessageBlock::make(code::kStartAutoRegister);
    request->request = AutoRegisterRequest{ConsoleRequest{8, ip, "admin", "pw", "", 0}, mac};
    return request;
}

class Registering : public TestLan {
protected:
    // True when the simulator `sim` logged an `event`.
    static bool Logged(const char* sim, const char* event) {
        for (const QJsonObject& line : SimLog(sim))
            if (line[QStringLiteral("event")] == QLatin1String(event))
                return true;
        return false;
    }
};

TEST_F(Registering, HandsetRegistersAndBothAreBack) {
    const auto blocks = RunOperation(Registration("10.77.0.11", "0080451200a1"));
    ASSERT_FALSE(blocks.empty());
    std::vector<std::string> progress;
    for (const auto& block : blocks)
        if (block->code == code::kProgress)
            progress.push_back(block->text);
    EXPECT_EQ(progress.size(), 2U) << "registration mode, then the restart";
    EXPECT_EQ(blocks.back()->code, code::ResultOf(code::kStartAutoRegister));
    EXPECT_TRUE(blocks.back()->ok) << blocks.back()->messageId;
    EXPECT_EQ(blocks.back()->text, "10.77.0.11");
    EXPECT_TRUE(Logged("ap", "autorequest"));
    EXPECT_TRUE(Logged("ap", "report"));
}

TEST_F(Registering, CancelEndsRegistrationModeOnTheAccessPoint) {
    CCommunicateThread worker(WorkerConfig{.timeScale = 0.1});
    std::vector<MessageBlockPtr> blocks;
    QEventLoop loop;
    QueuedResultSink sink([&](MessageBlockPtr block) {
        const bool progress = block->code == code::kProgress;
        blocks.push_back(std::move(block));
        if (progress && blocks.size() == 1)
            worker.post(MessageBlock::make(code::kCancel)); // in registration mode
        if (!progress)
            loop.quit();
    });
    worker.setActiveView(&sink);
    ASSERT_TRUE(worker.start());
    worker.post(Registration("10.77.0.12", "0080451200a2"));
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    worker.setActiveView(nullptr);
    worker.stop();
    ASSERT_EQ(blocks.size(), 2U);
    EXPECT_FALSE(blocks.back()->ok);
    EXPECT_EQ(blocks.back()->messageId, 118);
    EXPECT_TRUE(Logged("silent", "stopregistration"));
    EXPECT_FALSE(Logged("silent", "report"));
}

} // namespace
} // namespace skyvane
