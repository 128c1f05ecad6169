/*
 * Lays out the connection diagram in two passes. BandTree turns each band's devices and station
 * lists into nodes hung under access points, which are grouped by main-unit name. Layout then
 * walks those trees downward, placing headings, main-unit frames, access-point columns and their
 * descendants, while tracking the running y and the rightmost x. One box width, taken from the
 * longest CP932 line of all bands, serves every device box. PageBreaks uses only the finished
 * picture: it merges the vertical spans of non-frame boxes and moves each page cut above a span it
 * would split.
 */
#include "skyvane/forms/diagram_picture.h"

#include "common/text/cp932.h"
#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace skyvane {
namespace {

using namespace picture_size;

constexpr int kRowGap = 6;           // between two boxes of a column
constexpr int kIndent = 18;          // a box under another one
constexpr int kColumnGap = 16;       // between two access points' columns
constexpr int kColumnsPerRow = 10;   // access points side by side in a main unit
constexpr int kSectionGap = 16;      // after a main unit, after a band
constexpr int kHeadingGap = 8;       // after a heading or a frame's name
// This is the lower bound in bytes of the widest line, so device boxes hold an address line even
// when every text is shorter.
constexpr int kMinAddressBytes = 29; // "255.255.255.255  0123456789ab"

// One device of the picture, before it is placed. Texts are CP932.
struct Node {
    PictureItem item = PictureItem::AccessPoint;
    // The lines are kind, system name, and then IP and MAC for a device the search found; a card
    // or terminal has only kind and MAC.
    std::vector<std::string> lines;
    // These are indexes into BandTree::nodes of the devices hung under this one, in the order they
    // were placed.
    std::vector<std::size_t> children;
};

struct MainUnit {
    std::string name;
    // Node indexes of the unit's access points, in the order they were placed.
    std::vector<std::size_t> accessPoints;
};

// The devices of one band and what hangs under what, by the rules of the text
// diagram: an access point under its main unit; a station, handset or card
// under the access point of the device it is attached to; a terminal under the
// station it stands behind, or as a card under an access point.
class BandTree {
public:
    // Devices and stations' second MACs are indexed before any list is added, because add and
    // addTerminal look them up. Lists are then added in order, and an entry whose anchor is not
    // yet placed is dropped. So a list that anchors on a device placed by a later list loses those
    // entries.
    explicit BandTree(const DiagramBand& band) {
        for (const DeviceRecord& device : band.devices) {
            byMac_.emplace(device.mac, &device); // the first of a MAC counts
            if (device.kind == kKindStation)
                stationSecondMacs_.insert(device.secondMac);
        }
        for (const StationList& list : band.stationLists)
            add(list);
    }

    // Every placed node, in placement order; children, placed_ and columnOf_ all refer to these
    // indexes.
    std::deque<Node> nodes;
    std::vector<MainUnit> mainUnits;

private:
    const DeviceRecord* find(const std::string& mac) const {
        const auto found = byMac_.find(mac);
        return found == byMac_.end() ? nullptr : found->second;
    }

    // An empty system name becomes a fixed placeholder. The third line joins IP and MAC with two
    // spaces, which is the shape kMinAddressBytes is sized for.
    static Node DeviceNode(PictureItem item, const std::string& kindText, const DeviceRecord& d) {
        return Node{item,
                    {kindText, d.systemName.empty() ? kit::Sjis("ｼｽﾃﾑ名未設定") : d.systemName,
                     d.ip + "  " + d.mac},
                    {}};
    }

    // Returns the new node's index.
    std::size_t place(Node node, const std::string& mac) {
        nodes.push_back(std::move(node));
        placed_.emplace(mac, nodes.size() - 1); // the first of a MAC is the anchor
        return nodes.size() - 1;
    }

    // The access point is placed only when the search found it and it has not been placed yet. Its
    // list's entries are added either way, and they anchor on whatever is placed. Stations and
    // handsets go in a first pass and terminals in a second, so a terminal finds a station of the
    // same list whatever the entry order.
    void add(const StationList& list) {
        const std::string apMac = MacText(list.accessPoint);
        if (const DeviceRecord* ap = find(apMac); ap && accessPoints_.count(apMac) == 0) {
            const std::size_t node =
                place(DeviceNode(PictureItem::AccessPoint, kit::Sjis("無線ｱｸｾｽﾎﾟｲﾝﾄ"), *ap), apMac);
            accessPoints_.insert(apMac);
            // An access point is its own column; hang copies this root down to every descendant.
            columnOf_[node] = node;
            // Access points without a main-unit name share one placeholder group.
            const std::string unit =
                ap->mainUnit.empty() ? kit::Sjis("主装置名未設定") : ap->mainUnit;
            // Main units keep the order in which their first access point was placed.
            auto found = std::find_if(mainUnits.begin(), mainUnits.end(),
                                      [&](const MainUnit& u) { return u.name == unit; });
            if (found == mainUnits.end())
                found = mainUnits.insert(mainUnits.end(), MainUnit{unit, {}});
            found->accessPoints.push_back(node);
        }
        for (const StationEntry& entry : list.entries) {
            if (entry.kind == StationEntry::kStation || entry.kind == StationEntry::kHandset)
                addStationOrHandset(entry);
        }
        for (const StationEntry& entry : list.entries) {
            if (entry.kind == StationEntry::kTerminal)
                addTerminal(entry);
        }
    }

    // Returns nullopt when nothing with this MAC has been placed, and callers then drop the entry.
    std::optional<std::size_t> anchor(const MacAddress& mac) const {
        const auto found = placed_.find(MacText(mac));
        if (found == placed_.end())
            return std::nullopt;
        return found->second;
    }

    void hang(std::size_t parent, Node node, const std::string& mac) {
        const std::size_t child = place(std::move(node), mac);
        nodes[parent].children.push_back(child);
        // Every node gets a column here or when its access point is placed, so a child always has
        // its access point as its column.
        columnOf_[child] = columnOf_.at(parent);
    }

    void addStationOrHandset(const StationEntry& entry) {
        const auto at = anchor(entry.anchor);
        if (!at)
            return;
        const std::string mac = MacText(entry.mac);
        const DeviceRecord* device = find(mac);
        // A MAC the search did not find becomes a Card. A found device whose kind is kKindStation
        // becomes a Station, and any other found device becomes a Handset.
        Node node = !device ? Node{PictureItem::Card, {kit::Sjis("無線LANｶｰﾄﾞ等"), mac}, {}}
                    : device->kind == kKindStation
                        ? DeviceNode(PictureItem::Station, kit::Sjis("無線ｽﾃｰｼｮﾝ"), *device)
                        : DeviceNode(PictureItem::Handset, kit::Sjis("IPｺｰﾄﾞﾚｽ電話機"), *device);
        // Whatever it is attached to, it hangs on that device's access point.
        hang(columnOf_.at(*at), std::move(node), mac);
    }

    void addTerminal(const StationEntry& entry) {
        const std::string mac = MacText(entry.mac);
        // A station also lists itself as a terminal by its second MAC.
        if (stationSecondMacs_.count(mac) != 0)
            return;
        const auto at = anchor(entry.anchor);
        if (!at)
            return;
        // A terminal anchored on a handset, card or terminal is not shown.
        if (nodes[*at].item == PictureItem::AccessPoint)
            hang(*at, Node{PictureItem::Card, {kit::Sjis("無線LANｶｰﾄﾞ等"), mac}, {}}, mac);
        else if (nodes[*at].item == PictureItem::Station)
            hang(*at, Node{PictureItem::Terminal, {kit::Sjis("無線ｽﾃｰｼｮﾝ配下の端末"), mac}, {}},
                 mac);
    }

    std::unordered_map<std::string, const DeviceRecord*> byMac_;
    // Second MACs of the stations the search found.
    std::unordered_set<std::string> stationSecondMacs_;
    // Keeps a second list for the same access point from adding a second box.
    std::unordered_set<std::string> accessPoints_;
    // Maps each MAC to the node first placed for it. Cards and terminals are entered too, so later
    // entries can anchor on them.
    std::unordered_map<std::string, std::size_t> placed_;
    std::unordered_map<std::size_t, std::size_t> columnOf_; // node to its access point
};

// Each CP932 byte counts as one half-width character, so a double-byte character counts twice: 12
// bytes give 72 pixels.
int TextWidth(const std::string& cp932) {
    return static_cast<int>(cp932.size()) * kCharWidth;
}

// Three lines give 3*15 + 2*5 = 55 pixels.
int BoxHeight(std::size_t lines) {
    return static_cast<int>(lines) * kLineHeight + 2 * kPadding;
}

std::vector<std::string> Utf8Lines(const std::vector<std::string>& cp932) {
    std::vector<std::string> lines;
    for (const std::string& line : cp932)
        lines.push_back(kit::Cp932ToUtf8Lossy(line));
    return lines;
}

// Places bands one below another. y_ is the top of the next section, and right_ is the right edge
// of the widest box so far. Call band for each band, then finish.
class Layout {
public:
    explicit Layout(int boxWidth) : boxWidth_(boxWidth) {}

    DiagramPicture picture;

    // The heading comes first, then either a note for a band with no main unit or one frame per
    // main unit.
    void band(const DiagramBand& band, const BandTree& tree) {
        const std::string title =
            band.band == Band::A ? kit::Sjis("接続図 (802.11a)") : kit::Sjis("接続図 (802.11bg)");
        y_ += text(PictureItem::BandHeading, kMargin, y_, title) + kHeadingGap;
        if (tree.mainUnits.empty()) {
            y_ += text(PictureItem::BandHeading, kMargin, y_,
                       SkyvaneStrings().Text(msg::kNoAccessPoint)) +
                  kSectionGap;
        }
        for (const MainUnit& unit : tree.mainUnits)
            mainUnit(unit, tree);
    }

    void finish() {
        // y_ already includes the last section gap; only the margin is added.
        picture.width = right_ + kMargin;
        picture.height = y_ + kMargin;
    }

private:
    // Room for two indent levels, so a terminal under a station stays inside the column: a box
    // width of 184 gives 184 + 36 = 220.
    int columnWidth() const { return boxWidth_ + 2 * kIndent; }

    // A one-line box; returns its height.
    int text(PictureItem item, int x, int y, const std::string& cp932) {
        // A heading is as wide as its own text, not boxWidth_.
        const PictureRect rect{x, y, TextWidth(cp932) + 2 * kPadding, BoxHeight(1)};
        add(item, rect, {cp932});
        return rect.height;
    }

    void add(PictureItem item, const PictureRect& rect, const std::vector<std::string>& lines) {
        picture.boxes.push_back(PictureBox{item, rect, Utf8Lines(lines)});
        // A frame is added with an empty rect, so right_ is widened again once the frame is sized.
        right_ = std::max(right_, rect.right());
    }

    void mainUnit(const MainUnit& unit, const BandTree& tree) {
        // The frame goes into boxes before its contents, and its index is kept so it can be sized
        // afterwards.
        const std::size_t frameAt = picture.boxes.size();
        const std::string name = kit::Sjis("主装置 ") + unit.name;
        add(PictureItem::MainUnit, {}, {name}); // sized once its content is placed
        const int top = y_;
        int rowTop = top + BoxHeight(1) + kHeadingGap;
        int width = TextWidth(name) + 2 * kPadding;
        const std::size_t count = unit.accessPoints.size();
        // Access points go kColumnsPerRow to a row, so 12 make a row of 10 and a row of 2. Each
        // row is as tall as its tallest column.
        for (std::size_t first = 0; first < count; first += kColumnsPerRow) {
            int rowBottom = rowTop;
            for (std::size_t i = first; i < std::min(count, first + kColumnsPerRow); ++i) {
                const int column = static_cast<int>(i - first);
                // With a column width of 220, column 3 starts at 16 + 5 + 3*(220 + 16) = 729.
                const int x = kMargin + kPadding + column * (columnWidth() + kColumnGap);
                rowBottom = std::max(rowBottom, device(tree, unit.accessPoints[i], x, rowTop));
                // Measured from the frame's left edge at kMargin, right padding included; the
                // frame is at least as wide as its name.
                width = std::max(width, x + columnWidth() + kPadding - kMargin);
            }
            rowTop = rowBottom + kRowGap;
        }
        // The height reaches from the frame's top to past the last row's gap.
        const PictureRect frame{kMargin, top, width, rowTop - top};
        picture.boxes[frameAt].rect = frame;
        right_ = std::max(right_, frame.right());
        y_ = frame.bottom() + kSectionGap;
    }

    // Places a device at (x, y) and what hangs under it below; returns the
    // bottom of the last box placed.
    int device(const BandTree& tree, std::size_t index, int x, int y) {
        // Recurses depth first. Each child starts kRowGap below everything placed before it,
        // including earlier siblings' subtrees, and is indented kIndent further.
        const Node& node = tree.nodes[index];
        const PictureRect box{x, y, boxWidth_, BoxHeight(node.lines.size())};
        add(node.item, box, node.lines);
        int bottom = box.bottom();
        // The vertical connector runs half an indent right of the box's left edge. Each child gets
        // a horizontal stub from it to its middle.
        const int trunk = x + kIndent / 2;
        int lastMiddle = -1;
        for (const std::size_t child : node.children) {
            const int childTop = bottom + kRowGap;
            const int childHeight = BoxHeight(tree.nodes[child].lines.size());
            lastMiddle = childTop + childHeight / 2;
            picture.lines.push_back({trunk, lastMiddle, x + kIndent, lastMiddle});
            bottom = device(tree, child, x + kIndent, childTop);
        }
        // Only a node with children draws the vertical line; lastMiddle stays -1 otherwise.
        if (lastMiddle >= 0)
            picture.lines.push_back({trunk, box.bottom(), trunk, lastMiddle});
        return bottom;
    }

    int boxWidth_;
    int y_ = kMargin;
    int right_ = 0;
};

} // namespace

DiagramPicture LayOutDiagram(const std::vector<DiagramBand>& bands) {
    // All trees are built before any layout, because the shared box width depends on the longest
    // line of every band.
    std::vector<BandTree> trees;
    std::size_t widest = kMinAddressBytes;
    for (const DiagramBand& band : bands) {
        trees.emplace_back(band);
        for (const Node& node : trees.back().nodes) {
            for (const std::string& line : node.lines)
                widest = std::max(widest, line.size());
        }
    }
    // Widest counts bytes: 35 bytes give 35*6 + 10 = 220 pixels.
    Layout layout(static_cast<int>(widest) * kCharWidth + 2 * kPadding);
    for (std::size_t i = 0; i < bands.size(); ++i)
        layout.band(bands[i], trees[i]);
    layout.finish();
    return std::move(layout.picture);
}

std::vector<int> PageBreaks(const DiagramPicture& picture, int pageHeight) {
    // The stretches of height that device boxes cover, merged.
    std::vector<std::pair<int, int>> covered;
    for (const PictureBox& box : picture.boxes) {
        // Frames are left out, so a cut may cross a frame but never a heading or a device box.
        if (box.item != PictureItem::MainUnit)
            covered.emplace_back(box.rect.y, box.rect.bottom());
    }
    std::sort(covered.begin(), covered.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& [top, bottom] : covered) {
        // Overlapping spans merge. Spans that only touch stay separate, because top must be below
        // the previous bottom.
        if (!merged.empty() && top < merged.back().second)
            merged.back().second = std::max(merged.back().second, bottom);
        else
            merged.emplace_back(top, bottom);
    }
    std::vector<int> breaks;
    int top = 0;
    while (picture.height - top > pageHeight) {
        int cut = top + pageHeight;
        // The first stretch that ends below the cut; cut above it if it
        // starts above the cut.
        const auto inside = std::upper_bound(merged.begin(), merged.end(), cut,
                                             [](int y, const auto& s) { return y < s.second; });
        if (inside != merged.end() && inside->first < cut)
            cut = inside->first > top ? inside->first : inside->second;
        breaks.push_back(cut);
        top = cut;
    }
    return breaks;
}

} // namespace skyvane
