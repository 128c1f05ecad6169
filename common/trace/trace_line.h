#pragma once

// The parts of the handset link's debug trace that are plain rules: the line
// format, the 512-byte limit, the log file names and the channel ports.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

inline constexpr std::size_t kTraceLineMax = 512;

struct TraceClock {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// "HH:MM:SS_mmmm " followed by the text, cut to at most 512 bytes in all.
std::string FormatTraceLine(const TraceClock& clock, std::string_view text);

// Index 0, 1, 2 for channels 0, 2 and 4; nullopt for any other channel.
std::optional<std::size_t> TraceChannelIndex(int channel);

// The three log files of a base offset (0, 100, ..., 500): "FRAME1_P1.log" ...
// nullopt for any other offset.
std::optional<std::array<std::string, 3>> TraceLogFileNames(int offset);

// Destination ports of channels 0, 2 and 4.
std::array<int, 3> TraceChannelPorts(int basePort, int offset);

} // namespace kit
