#include "skyvane/drawing/svg_picture.h"

// The build without Qt SVG (Debian's sources for a Windows build lack it).

namespace skyvane {

bool CanWriteSvg() {
    return false;
}

std::optional<QByteArray> SvgPicture(const DiagramPicture&) {
    return std::nullopt;
}

} // namespace skyvane
