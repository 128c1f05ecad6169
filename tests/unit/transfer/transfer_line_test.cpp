#include "tools/transfer/run_zmodem.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kit {
namespace {

struct LineCase {
    const char* what;
    bool farEndCloses; // the handset's end of the line goes away during the transfer
    std::vector<std::string> program;
};

// The relay between the line and the ZMODEM program ends when the program
// ends, and also when the line goes away under a program that still waits
// for it: the program then sees the end of its input instead of waiting on
// a relay that spins.
TEST(TransferLine, TheRelayEndsWithTheProgramOrTheLine) {
    const std::vector<LineCase> cases = {
        {"program ends", false, {"true"}},
        {"line goes away", true, {"cat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                int line[2];
                if (::socketpair(AF_UNIX, SOCK_STREAM, 0, line) != 0) {
                    ::_exit(2);
                }
                if (c.farEndCloses) {
                    ::close(line[1]);
                }
                ::alarm(10); // a relay that never ends dies here
                const bool ran = transfer::RunZmodem(c.program, line[0]);
                ::_exit(ran ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace kit
