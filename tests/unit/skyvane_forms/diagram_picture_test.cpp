/*
 * Checks the layout that LayOutDiagram builds from per-band device records and station lists, and
 * the page cuts PageBreaks makes in it. Sites() builds five sites from three helpers: Mac makes a
 * MAC from a number, Found makes a device record as the search reports it, and Entry makes a
 * station-list entry tied to an anchor MAC. The first test lays out each site and checks several
 * things: which texts appear or stay out, that each box fits the picture and its own text, and
 * that device boxes never overlap or straddle a main-unit frame. It also checks that lines run
 * only straight across or down. The second test cuts the largest site into pages and checks where
 * the cuts fall.
 */
#include "common/text/cp932.h"
#include "skyvane/forms/diagram_picture.h"

#include <gtest/gtest.h>
#include <string>

namespace skyvane {
namespace {

// The first three bytes are fixed and the low 24 bits of n fill the last three, so Mac(0x10005)
// prints as 008045010005 in the expected texts.
MacAddress Mac(int n) {
    return MacAddress{0x00,
                      0x80,
                      0x45,
                      static_cast<std::uint8_t>(n >> 16),
                      static_cast<std::uint8_t>(n >> 8),
                      static_cast<std::uint8_t>(n)};
}

// Names pass through kit::Sjis, so the record holds CP932 while the expectations stay in UTF-8.
// The IP uses the low two bytes of n: for n=0x10005, n/256%256 is 0 and n%256 is 5, giving
// 10.0.0.5. User and password are filled so the test can check they never reach a box.
DeviceRecord Found(int kind, int n, std::string name, std::string mainUnit = {}) {
    DeviceRecord d;
    d.kind = kind;
    d.mac = MacText(Mac(n));
    d.ip = "10.0." + std::to_string(n / 256 % 256) + "." + std::to_string(n % 256);
    d.systemName = kit::Sjis(name);
    d.mainUnit = kit::Sjis(mainUnit);
    d.user = "admin";
    d.password = "secret";
    return d;
}

// The entry lists station n under the access point whose MAC is anchor; these cases use the kinds
// 'A', '2' and '3'.
StationEntry Entry(std::uint16_t kind, int n, int anchor) {
    return StationEntry{kind, Mac(n), Mac(anchor)};
}

// mainUnits is the number of main-unit frames expected per band that gets laid out.
struct SiteCase {
    const char* name;
    std::vector<DiagramBand> bands;
    std::vector<std::string> shown;  // lines some box holds (UTF-8)
    std::vector<std::string> absent; // texts no box holds
    std::size_t mainUnits;
};

std::vector<SiteCase> Sites() {
    std::vector<SiteCase> sites;
    // One access point with a handset the search found and one it did not.
    {
        // Station 3 appears only in the station list and has no device record, so it is expected
        // to show as a card by its MAC alone.
        DiagramBand a{
            Band::A,
            {Found(kKindAccessPoint, 1, "1F-HALL", "MU-A"), Found(kKindHandset, 2, "TEL-2")},
            {{Mac(1), {Entry('A', 2, 1), Entry('A', 3, 1)}}}};
        sites.push_back({"one access point",
                         {a},
                         {"接続図 (802.11a)", "主装置 MU-A", "無線ｱｸｾｽﾎﾟｲﾝﾄ", "1F-HALL",
                          "10.0.0.1  008045000001", "IPｺｰﾄﾞﾚｽ電話機", "TEL-2",
                          "10.0.0.2  008045000002", "無線LANｶｰﾄﾞ等", "008045000003"},
                         {"secret", "admin"},
                         1});
    }
    // Two main units, the first with two access points; an access point that
    // sends its list in two replies is drawn once.
    {
        // Mac(1) sends two lists, and the entries 0x11 and 0x13 must both appear. AP-3 has an
        // empty list but must still be drawn.
        DiagramBand bg{Band::BG,
                       {Found(kKindDualBandAccessPoint, 1, "AP-1", "MU-A"),
                        Found(kKindDualBandAccessPoint, 2, "AP-2", "MU-B"),
                        Found(kKindDualBandAccessPoint, 3, "AP-3", "MU-A")},
                       {{Mac(1), {Entry('A', 0x11, 1)}},
                        {Mac(2), {Entry('A', 0x12, 2)}},
                        {Mac(3), {}},
                        {Mac(1), {Entry('A', 0x13, 1)}}}};
        // Band a has no devices, so its section is expected to hold the no-access-point message.
        // Because bands[0] has no station lists, the frame check counts one band only.
        sites.push_back(
            {"two main units",
             {DiagramBand{Band::A, {}, {}}, bg},
             {"接続図 (802.11a)", "無線ｱｸｾｽﾎﾟｲﾝﾄが見当たりません。ＩＰアドレスを確認してください。",
              "接続図 (802.11bg)", "主装置 MU-A", "主装置 MU-B", "AP-1", "AP-2", "AP-3",
              "008045000011", "008045000012", "008045000013"},
             {},
             2});
    }
    // An access point without a name and main unit; a station list of an
    // access point the search did not find adds nothing.
    {
        // Mac(9) matches no device, so its entry 8 and the anchor itself must appear nowhere. A
        // blank name and main unit are expected to be replaced by placeholder labels.
        DiagramBand a{Band::A,
                      {Found(kKindAccessPoint, 1, "", "")},
                      {{Mac(1), {Entry('A', 2, 1)}}, {Mac(9), {Entry('A', 8, 9)}}}};
        sites.push_back({"unnamed access point",
                         {a},
                         {"主装置 主装置名未設定", "ｼｽﾃﾑ名未設定", "008045000002"},
                         {"008045000008", "008045000009"},
                         1});
    }
    // A station with two terminals behind it; the station's own second MAC is
    // not a terminal; a terminal listed under the access point is a card.
    {
        // The station's second MAC, 0x20, appears under it but must stay out. Entry 0x24, anchored
        // to the unknown 99, must stay out too, while 0x23 under AP-1 shows as a card.
        DeviceRecord station = Found(kKindStation, 2, "ST-2");
        station.secondMac = MacText(Mac(0x20));
        DiagramBand a{Band::A,
                      {Found(kKindAccessPoint, 1, "AP-1", "MU"), station},
                      {{Mac(1),
                        {Entry('3', 0x21, 2), Entry('2', 2, 1), Entry('3', 0x20, 2),
                         Entry('3', 0x22, 2), Entry('3', 0x23, 1), Entry('3', 0x24, 99)}}}};
        sites.push_back({"station with terminals",
                         {a},
                         {"無線ｽﾃｰｼｮﾝ", "ST-2", "無線ｽﾃｰｼｮﾝ配下の端末", "008045000021",
                          "008045000022", "無線LANｶｰﾄﾞ等", "008045000023"},
                         {"008045000020", "008045000024"},
                         1});
    }
    // The largest site: 100 access points of ten main units with 30 entries
    // each, in both bands.
    {
        // Access points start at 0x10000 and stations at 0x20000, so no MACs collide; ap % 10
        // spreads the access points over ten main units.
        DiagramBand band{Band::A, {}, {}};
        SiteCase site{"100 access points with 30 stations", {}, {}, {}, 10};
        for (int ap = 0; ap < 100; ++ap) {
            const int apNumber = 0x10000 + ap;
            band.devices.push_back(Found(kKindDualBandAccessPoint, apNumber,
                                         "AP-" + std::to_string(ap) + "-ｱｸｾｽﾎﾟｲﾝﾄ名ＡＢＣ",
                                         "MU-" + std::to_string(ap % 10)));
            StationList list{Mac(apNumber), {}};
            for (int s = 0; s < 30; ++s) {
                const int number = 0x20000 + ap * 100 + s;
                list.entries.push_back(Entry('A', number, apNumber));
                site.shown.push_back(MacText(Mac(number)));
            }
            band.stationLists.push_back(list);
            site.shown.push_back("AP-" + std::to_string(ap) + "-ｱｸｾｽﾎﾟｲﾝﾄ名ＡＢＣ");
        }
        // The second copy is relabelled BG. Because bands[0] has station lists, frames are
        // expected twice, 20 in all.
        site.bands = {band, band};
        site.bands[1].band = Band::BG;
        sites.push_back(site);
    }
    return sites;
}

bool Holds(const DiagramPicture& picture, const std::string& text) {
    for (const PictureBox& box : picture.boxes) {
        for (const std::string& line : box.lines) {
            if (line == text || (text.size() == 12 && line.find(text) != std::string::npos))
                return true;
        }
    }
    return false;
}

// This matches substrings on every line, so an absent text fails the test even when it is buried
// in a longer line.
bool HoldsAnywhere(const DiagramPicture& picture, const std::string& text) {
    for (const PictureBox& box : picture.boxes) {
        for (const std::string& line : box.lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
    }
    return false;
}

TEST(DiagramPicture, EveryLabelInItsOwnPlace) {
    for (const SiteCase& site : Sites()) {
        SCOPED_TRACE(site.name);
        const DiagramPicture picture = LayOutDiagram(site.bands);
        for (const std::string& text : site.shown)
            EXPECT_TRUE(Holds(picture, text)) << text;
        for (const std::string& text : site.absent)
            EXPECT_FALSE(HoldsAnywhere(picture, text)) << text;

        std::vector<PictureRect> frames, devices;
        for (const PictureBox& box : picture.boxes) {
            const PictureRect& r = box.rect;
            // Each box must have a positive size and lie wholly inside the picture.
            EXPECT_TRUE(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 &&
                        r.right() <= picture.width && r.bottom() <= picture.height);
            // The drawing font gives each CP932 byte one half-width character.
            for (const std::string& line : box.lines) {
                // Width is counted in CP932 bytes, so a full-width character counts twice and a
                // half-width katakana once. The line plus padding on both sides must fit inside
                // the box.
                EXPECT_LE(static_cast<int>(kit::Sjis(line).size()) * picture_size::kCharWidth,
                          r.width - 2 * picture_size::kPadding)
                    << line;
            }
            (box.item == PictureItem::MainUnit ? frames : devices).push_back(r);
        }
        // Per band: a main unit once each, in both bands of the largest site.
        EXPECT_EQ(frames.size(),
                  site.mainUnits *
                      (site.bands.size() == 2 && !site.bands[0].stationLists.empty() ? 2 : 1));
        // Device boxes are checked in pairs for overlap, and each one must lie wholly inside a
        // frame or wholly outside it.
        for (std::size_t i = 0; i < devices.size(); ++i) {
            for (std::size_t j = i + 1; j < devices.size(); ++j)
                ASSERT_FALSE(devices[i].Intersects(devices[j])) << "boxes " << i << ", " << j;
            for (const PictureRect& frame : frames)
                ASSERT_TRUE(frame.Contains(devices[i]) || !frame.Intersects(devices[i]));
        }
        // Frames are checked in pairs and must not overlap.
        for (std::size_t i = 0; i < frames.size(); ++i) {
            for (std::size_t j = i + 1; j < frames.size(); ++j)
                EXPECT_FALSE(frames[i].Intersects(frames[j]));
        }
        for (const PictureLine& line : picture.lines) {
            // Only the end point of each line is checked against the picture size.
            EXPECT_TRUE(line.x1 == line.x2 || line.y1 == line.y2);
            EXPECT_TRUE(line.x2 <= picture.width && line.y2 <= picture.height);
        }
    }
}

// A tall picture is cut into pages between boxes, each page at most as tall as
// asked; a short one stays whole.
TEST(DiagramPicture, PagesAreCutBetweenBoxes) {
    const auto sites = Sites();
    // The first site fits within 2000, so no cut is expected.
    EXPECT_TRUE(PageBreaks(LayOutDiagram(sites.front().bands), 2000).empty());
    const DiagramPicture picture = LayOutDiagram(sites.back().bands);
    constexpr int kPage = 1000;
    const std::vector<int> breaks = PageBreaks(picture, kPage);
    // At least height/kPage cuts are needed; for example, a picture 3500 high needs 3 cuts to keep
    // every page at 1000 or less.
    ASSERT_GE(breaks.size(), static_cast<std::size_t>(picture.height / kPage));
    int top = 0;
    for (const int cut : breaks) {
        EXPECT_GT(cut, top);
        EXPECT_LE(cut - top, kPage);
        top = cut;
        // Frames may be cut, but no cut may pass through a device box.
        for (const PictureBox& box : picture.boxes) {
            if (box.item != PictureItem::MainUnit)
                ASSERT_FALSE(box.rect.y < cut && cut < box.rect.bottom()) << cut;
        }
    }
    // The last page, below the final cut, must fit as well.
    EXPECT_LE(picture.height - top, kPage);
}

} // namespace
} // namespace skyvane
