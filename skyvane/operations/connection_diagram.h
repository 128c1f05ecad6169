#pragma once

// The connection diagram of one band: which stations, handsets and other
// terminals hang under which access point, grouped by the main unit the
// access points belong to. Built from the devices a search found (list A) and
// the station lists the access points sent (list B, in arrival order).
//
// Every line is inserted directly after the line of the device it hangs
// under, so several entries under one anchor appear in the reverse order of
// their arrival, and a second access point of a main unit is placed directly
// under the main-unit line.

#include "skyvane/protocol/device_record.h"
#include "skyvane/protocol/discovery_codec.h"

#include <string>
#include <vector>

namespace skyvane {

// The band's diagram as CP932 text with CR LF line ends; message 141 when no
// access point line could be drawn at all.
std::string BuildConnectionDiagram(const std::vector<DeviceRecord>& devices,
                                   const std::vector<StationList>& stationLists);

} // namespace skyvane
