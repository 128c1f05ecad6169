// skyvane_diagram_picture_bench [FOLDER]: lays out and draws the connection
// diagram of the largest site in SVG, PNG and PDF and prints the times and
// sizes; with FOLDER it also leaves the three files there.

#include "common/platform/atomic_file.h"
#include "common/platform/path_text.h"
#include "skyvane/drawing/picture_file.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <string>

namespace {

using namespace skyvane;

MacAddress Mac(int n) {
    return MacAddress{0x00,
                      0x80,
                      0x45,
                      static_cast<std::uint8_t>(n >> 16),
                      static_cast<std::uint8_t>(n >> 8),
                      static_cast<std::uint8_t>(n)};
}

// 100 access points of ten main units, each listing 30 stations (the first ten
// found by the search, the others not), in both bands.
std::vector<DiagramBand> LargestSite() {
    DiagramBand band;
    for (int ap = 0; ap < 100; ++ap) {
        DeviceRecord d;
        d.kind = kKindDualBandAccessPoint;
        d.mac = MacText(Mac(0x10000 + ap));
        d.ip = "172.16.1." + std::to_string(ap + 1);
        d.systemName = "AP-" + std::to_string(ap) + "-FLOOR-" + std::to_string(ap / 10);
        d.mainUnit = "MU-" + std::to_string(ap % 10);
        band.devices.push_back(d);
        StationList list{Mac(0x10000 + ap), {}};
        for (int s = 0; s < 30; ++s) {
            list.entries.push_back({s % 3 == 0 ? StationEntry::kStation : StationEntry::kHandset,
                                    Mac(0x20000 + ap * 100 + s), Mac(0x10000 + ap)});
        }
        band.stationLists.push_back(list);
    }
    DiagramBand bg = band;
    bg.band = Band::BG;
    return {band, bg};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto site = LargestSite();
    QElapsedTimer timer;
    timer.start();
    const DiagramPicture picture = LayOutDiagram(site);
    std::printf("layout: %lld ms, %zu boxes, %d x %d pixels\n",
                static_cast<long long>(timer.elapsed()), picture.boxes.size(), picture.width,
                picture.height);
    const std::pair<PictureFormat, const char*> formats[] = {{PictureFormat::Svg, "diagram.svg"},
                                                             {PictureFormat::Png, "diagram.png"},
                                                             {PictureFormat::Pdf, "diagram.pdf"}};
    for (const auto& [format, name] : formats) {
        timer.restart();
        const QByteArray bytes = DiagramBytes(picture, format);
        std::printf("%s: %lld ms, %lld bytes\n", name, static_cast<long long>(timer.elapsed()),
                    static_cast<long long>(bytes.size()));
        if (argc > 1)
            kit::ReplaceFileAtomically(
                kit::PathFromUtf8(argv[1]) / name,
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    return 0;
}
