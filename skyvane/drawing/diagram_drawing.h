#pragma once

// Paints the laid-out connection diagram: the one drawing code behind every
// picture format.

#include "skyvane/forms/diagram_picture.h"

#include <QFont>
#include <QRect>

class QPainter;

namespace skyvane {

// The kit's Japanese font at the size the layout counts with.
QFont DiagramFont();

// Paints `picture` with its top left corner at the painter's origin, on a
// white background: the whole picture, or what lies in `area` (a page).
void PaintDiagram(QPainter& painter, const DiagramPicture& picture);
void PaintDiagram(QPainter& painter, const DiagramPicture& picture, const QRect& area);

} // namespace skyvane
