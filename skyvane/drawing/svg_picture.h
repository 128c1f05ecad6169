#pragma once

// The connection diagram as SVG, drawn by Qt SVG's generator with the same
// painter code as the PNG and PDF. A Windows build made without Qt SVG has no
// SVG output; it says so rather than writing an empty file.

#include "skyvane/forms/diagram_picture.h"

#include <QByteArray>
#include <optional>

namespace skyvane {

// Whether this build of the kit writes SVG.
bool CanWriteSvg();

// The picture as SVG, opening at the picture's size in pixels; nothing where
// this build cannot write SVG.
std::optional<QByteArray> SvgPicture(const DiagramPicture& picture);

} // namespace skyvane
