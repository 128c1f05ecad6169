#pragma once

// A small site for the picture's file tests.

#include "common/text/cp932.h"
#include "skyvane/forms/diagram_picture.h"

#include <vector>

namespace skyvane::test {

// An access point with a station, a terminal behind it and a handset the
// search did not find, in band 802.11a; band 802.11b/g without access points.
inline std::vector<DiagramBand> SmallSite() {
    const MacAddress ap{0, 0x80, 0x45, 0, 0, 1}, station{0, 0x80, 0x45, 0, 0, 2},
        terminal{0, 0x80, 0x45, 0, 0, 3}, handset{0, 0x80, 0x45, 0, 0, 4};
    DeviceRecord a;
    a.kind = kKindAccessPoint;
    a.mac = MacText(ap);
    a.ip = "192.168.10.1";
    a.systemName = kit::Sjis("受付ﾌﾛｱ");
    a.mainUnit = kit::Sjis("本社");
    DeviceRecord s = a;
    s.kind = kKindStation;
    s.mac = MacText(station);
    s.ip = "192.168.10.2";
    s.systemName = "ST-2";
    return {DiagramBand{Band::A,
                        {a, s},
                        {{ap,
                          {{StationEntry::kStation, station, ap},
                           {StationEntry::kHandset, handset, ap},
                           {StationEntry::kTerminal, terminal, station}}}}},
            DiagramBand{Band::BG, {}, {}}};
}

} // namespace skyvane::test
