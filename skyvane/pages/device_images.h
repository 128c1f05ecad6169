#pragma once

// The device list's small images, one per kind and signal index (0 "--",
// 1 access point, 2 station, 3 out of range, 4..7 signal levels 0..3, 8 newer
// access point, 9 handset), and the picture of the version dialog.

#include <QIcon>
#include <QPixmap>

namespace skyvane {

QIcon DeviceImage(int index);
QPixmap AboutPicture();
QIcon ProgramIcon();

} // namespace skyvane
