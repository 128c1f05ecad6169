#pragma once

// The connection diagram as a file: SVG, PNG or PDF.

#include "skyvane/forms/diagram_picture.h"

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>

namespace skyvane {

enum class PictureFormat { Svg, Png, Pdf };

// The format a file name's extension names (case does not matter).
std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& file);

// The picture's bytes in `format`; empty for SVG where this build cannot
// write it (CanWriteSvg). A PDF is one page of the picture's size;
// one larger than a PDF page may be is scaled down to fit.
QByteArray DiagramBytes(const DiagramPicture& picture, PictureFormat format);

// Writes the picture to `file` (whole or not at all); the error text (for the
// user) when it cannot be written or this build cannot write the format.
std::optional<QString> SaveDiagram(const DiagramPicture& picture, const std::filesystem::path& file,
                                   PictureFormat format);

} // namespace skyvane
