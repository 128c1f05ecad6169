#pragma once

// The device's side of the search that confirms a restart: after the wait,
// each search window hears another device, and the restarted one (the
// request's 10.77.0.11) answers in the window a case names.

#include "reply_builder.h"

#include <cstdint>

namespace skyvane::testing {

constexpr std::uint32_t kRestartedIp = 0x0A4D000B; // 10.77.0.11
constexpr std::uint32_t kOtherIp = 0x0A4D000C;     // 10.77.0.12

inline DiscoveryReply SearchReplyAt(std::uint32_t ip) {
    RawDevice device;
    device.ip = ip;
    return Converted(RawSearchReply(device));
}

// Runs the search windows from the end of the 25-second wait on: every window
// hears another device, window `foundInWindow` (1 to 8; 0: none) also the
// restarted one, until the operation ends.
template <typename Driver> void AnswerRestartSearches(Driver& d, int foundInWindow) {
    for (int window = 1; window <= 9 && !d.finished(); ++window) {
        d.elapse(window == 1 ? 1 : 2000);
        if (d.finished())
            break;
        d.datagram(SearchReplyAt(kOtherIp));
        if (window == foundInWindow)
            d.datagram(SearchReplyAt(kRestartedIp));
    }
}

} // namespace skyvane::testing
