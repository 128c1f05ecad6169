// Cordivo's start-up when its link thread does not come up: message 106 in
// the interactive modes, none in the automatic ones, and exit code -2 within
// the start-up limit instead of a wait without end.

#include "common/ui/message_box.h"
#include "cordivo/app/cordivo_app.h"
#include "cordivo/forms/cordivo_strings.h"

#include <gtest/gtest.h>
#include <semaphore>

namespace kit {
namespace {

// Released when the test is over, so a thread that start-up abandoned can
// end by itself.
std::counting_semaphore<> silentThreadsGo{0};

// A link thread that runs but never reports its start.
class SilentLinkThread : public LinkThread {
public:
    explicit SilentLinkThread(const Options& options) : LinkThread(LinkFlavor::Lan, options) {}
    ~SilentLinkThread() override { wait(); }

protected:
    std::unique_ptr<LinkPort> CreatePort(MessageHandler) override { return nullptr; }

private:
    void run() override { silentThreadsGo.acquire(); }
};

// A link thread whose system thread cannot be created: no stack size is this
// small.
class UnstartableLinkThread : public SilentLinkThread {
public:
    explicit UnstartableLinkThread(const Options& options) : SilentLinkThread(options) {
        setStackSize(1);
    }
};

TEST(CordivoStartupTest, ALinkThreadThatDoesNotComeUpEndsTheRunWithMessage106) {
    struct Case {
        const char* name;
        std::vector<std::u16string> arguments;
        bool starts; // the system thread exists, but stays silent
        bool message;
    };
    const Case cases[] = {
        {"CannotStartSerial", {u"0"}, false, true},
        {"SilentLan", {u"1", u"127.0.0.1"}, true, true},
        {"SilentAutomatic", {u"2", u"127.0.0.1", u"/work/v2.ipc", u"v2.ipc"}, true, false},
    };
    int silentThreads = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::MessageScript messages;
        CordivoStartOptions start;
        start.linkStartLimit = std::chrono::milliseconds(200);
        start.makeLink = [&](const LinkThread::Options& options) -> std::unique_ptr<LinkThread> {
            if (c.starts) {
                return std::make_unique<SilentLinkThread>(options);
            }
            return std::make_unique<UnstartableLinkThread>(options);
        };
        EXPECT_EQ(RunCordivo(c.arguments, start), -2);
        EXPECT_EQ(messages.Texts(),
                  c.message ? std::vector<std::string>{CordivoStrings().Text(kLinkStartFailed)}
                            : std::vector<std::string>{});
        silentThreads += c.starts ? 1 : 0;
    }
    silentThreadsGo.release(silentThreads);
}

} // namespace
} // namespace kit
