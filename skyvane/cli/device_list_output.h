#pragma once

// A search result as the device list shows it after a fill: grouped by the
// 機種 text, each group in ascending IP order; printed as tab-separated lines
// of the list's columns or as a JSON array (texts as UTF-8). Output of a
// script ends up in files and tickets, so a device's console password is
// printed only when asked for: otherwise its column is empty and the JSON
// object has no "password".

#include "skyvane/protocol/device_record.h"

#include <string>
#include <vector>

namespace skyvane::cli {

// The order of the device list after a fill (the list's own sort): grouped by
// the kind name text, each group in ascending IP order.
void SortAsDeviceList(std::vector<DeviceRecord>& devices);

// Whether the console passwords are printed.
enum class Passwords { Left, Shown };

// One line per device: WM, IP, MAC, system name, SSID(11a), SSID(11b/g),
// signal, kind, mask, gateway, DHCP, version, main unit, user, password.
std::string PlainLines(const std::vector<DeviceRecord>& devices, Passwords passwords);
std::string JsonArray(const std::vector<DeviceRecord>& devices, Passwords passwords);

} // namespace skyvane::cli
