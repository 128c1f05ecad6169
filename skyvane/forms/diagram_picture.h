#pragma once

// The connection diagram as a picture, laid out without a painter: one
// section per band with its heading, in it one frame per main unit, and in a
// frame its access points side by side (a fixed number to a row), each with
// the stations, handsets and wireless LAN cards under it and the terminals
// under their station. Every device gets a box of its own row in its access
// point's column, so no two boxes overlap however large the site is.
//
// The picture is built from what the text diagram is built from (the search
// and the station lists of each band) with the same rules of what hangs
// where; entries are shown in arrival order. Texts are UTF-8. Box sizes
// count a CP932 byte as one half-width character of the drawing font.

#include "skyvane/protocol/device_record.h"
#include "skyvane/protocol/discovery_codec.h"

#include <string>
#include <vector>

namespace skyvane {

// What one band's diagram is drawn from.
struct DiagramBand {
    Band band = Band::A;
    std::vector<DeviceRecord> devices;
    std::vector<StationList> stationLists;
};

struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool Intersects(const PictureRect& other) const {
        return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
    }
    bool Contains(const PictureRect& other) const {
        return other.x >= x && other.y >= y && other.right() <= right() &&
               other.bottom() <= bottom();
    }
};

enum class PictureItem {
    BandHeading, // "接続図 (802.11a)", and the note of a band without access points
    MainUnit,    // a frame around the main unit's access points, its name on top
    AccessPoint,
    Station,
    Handset,
    Card,     // a device the search did not find, under an access point
    Terminal, // a terminal behind a station
};

struct PictureBox {
    PictureItem item = PictureItem::AccessPoint;
    PictureRect rect;
    std::vector<std::string> lines; // UTF-8, top to bottom
};

struct PictureLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct DiagramPicture {
    int width = 0, height = 0;
    std::vector<PictureBox> boxes; // headings and frames before what they hold
    std::vector<PictureLine> lines;
};

// Sizes in pixels of the drawing (font pixel size 12).
namespace picture_size {
inline constexpr int kFontPixels = 12;
inline constexpr int kCharWidth = 6; // one CP932 byte
inline constexpr int kLineHeight = 15;
inline constexpr int kPadding = 5;
inline constexpr int kMargin = 16;
} // namespace picture_size

DiagramPicture LayOutDiagram(const std::vector<DiagramBand>& bands);

// Where a picture taller than `pageHeight` is cut into pages: the top of each
// page after the first, never through a device box (a frame may be cut), and
// no page taller than `pageHeight` unless one box is.
std::vector<int> PageBreaks(const DiagramPicture& picture, int pageHeight);

} // namespace skyvane
