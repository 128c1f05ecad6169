#pragma once

// A device of a search result as the batch tests list it: its kind, IP text
// and MAC (none where the test does not look at it), and the console login
// every simulated device of these tests has.

#include "skyvane/operations/message_block.h"

#include <string>

namespace skyvane::test {

inline DeviceRecord Device(int kind, std::string ip, std::string mac = {}) {
    DeviceRecord d;
    d.kind = kind;
    d.ip = std::move(ip);
    d.mac = std::move(mac);
    d.user = "admin";
    d.password = "pw";
    return d;
}

} // namespace skyvane::test
