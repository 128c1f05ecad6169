#include "common/trace/trace_line.h"

#include <cstdio>

namespace kit {

// The prefix takes 14 bytes for two-digit time fields and a four-digit millisecond, which leaves
// 498 bytes for the text.
std::string FormatTraceLine(const TraceClock& clock, std::string_view text) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%02d:%02d:%02d_%04d ", clock.hour, clock.minute,
                  clock.second, clock.millisecond);
    std::string line(prefix);
    line.append(text.substr(0, kTraceLineMax > line.size() ? kTraceLineMax - line.size() : 0));
    return line;
}

std::optional<std::size_t> TraceChannelIndex(int channel) {
    if (channel == 0 || channel == 2 || channel == 4) {
        // Halving maps channels 0, 2 and 4 to 0, 1 and 2.
        return static_cast<std::size_t>(channel / 2);
    }
    return std::nullopt;
}

std::optional<std::array<std::string, 3>> TraceLogFileNames(int offset) {
    if (offset < 0 || offset > 500 || offset % 100 != 0) {
        return std::nullopt;
    }
    // For example, offset 200 gives "FRAME3_P1.log" through "FRAME3_P3.log".
    const std::string frame = "FRAME" + std::to_string(offset / 100 + 1);
    return std::array<std::string, 3>{frame + "_P1.log", frame + "_P2.log", frame + "_P3.log"};
}

std::array<int, 3> TraceChannelPorts(int basePort, int offset) {
    // For example, base 60060 with offset 100 gives 60160, 60162 and 60164.
    return {basePort + offset, basePort + offset + 2, basePort + offset + 4};
}

} // namespace kit
