/*
 * Checks the trace helpers: the time prefix and length cap of a line, the log file names chosen
 * for a number, and the channel ports derived from a base port.
 */
#include "common/trace/trace_line.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(TraceLine, PrefixAndCut) {
    // The first three fields take two digits and the last four, then a space, so {9, 5, 7, 42}
    // gives "09:05:07_0042 ". Longer lines are cut to 512 characters, prefix included.
    EXPECT_EQ(FormatTraceLine({9, 5, 7, 42}, "REQ 0301"), "09:05:07_0042 REQ 0301");
    const std::string line = FormatTraceLine({23, 59, 59, 999}, std::string(600, 'x'));
    EXPECT_EQ(line.size(), 512u);
    EXPECT_EQ(line.substr(0, 14), "23:59:59_0999 ");
}

TEST(TraceLine, FilesPortsAndChannels) {
    EXPECT_EQ(TraceLogFileNames(0)->at(0), "FRAME1_P1.log");
    EXPECT_EQ(TraceLogFileNames(500)->at(2), "FRAME6_P3.log");
    EXPECT_FALSE(TraceLogFileNames(50));
    EXPECT_FALSE(TraceLogFileNames(600));
    EXPECT_EQ(TraceChannelPorts(7000, 100), (std::array<int, 3>{7100, 7102, 7104}));
    EXPECT_EQ(TraceChannelIndex(4), 2u);
    EXPECT_FALSE(TraceChannelIndex(1));
}

} // namespace
} // namespace kit
