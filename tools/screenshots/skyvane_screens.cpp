// Skyvane's pages and dialogs for the screenshot command. The lists are
// filled from a fixed set of devices; nothing searches the network (the
// frame's worker link only drops what it is given).

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "skyvane/drawing/picture_file.h"
#include "skyvane/drawing/site_report.h"
#include "skyvane/operations/connection_diagram.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/about_dialog.h"
#include "skyvane/pages/cnnt_view.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "skyvane/pages/main_frame.h"
#include "skyvane/pages/progress_dialog.h"
#include "skyvane/pages/skyvane_view.h"
#include "tools/screenshots/screen_registry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace {

using kit::screenshots::ScreenContext;
using kit::screenshots::ScreenRegistration;
using namespace skyvane;

// Every method does nothing; Start reports success, so the frame starts without a worker thread,
// and posted blocks are dropped.
class SilentWorker : public WorkerLink {
public:
    bool Start() override { return true; }
    void Stop() override {}
    void Post(MessageBlockPtr) override {}
    void SetActiveView(ResultSink*) override {}
    std::size_t Width() const override { return 1; }
};

// Handsets get an empty version and no ssidA, and their ssidBG differs from other kinds'; signal
// and bandFlags are stored as given.
DeviceRecord Device(int kind, const char* ip, const char* mac, const char* name, int signal,
                    std::uint16_t bands) {
    DeviceRecord d;
    d.kind = kind;
    d.ip = ip;
    d.mac = mac;
    d.systemName = kit::Sjis(name);
    d.mask = "255.255.255.0";
    d.gateway = "192.168.10.1";
    d.dhcp = "0";
    d.signal = signal;
    d.bandFlags = bands;
    d.version = kind == kKindHandset ? "" : "3.2.1";
    d.mainUnit = "PBX-01";
    d.user = "admin";
    d.password = "********";
    if (kind != kKindHandset)
        d.ssidA = "office-a";
    d.ssidBG = kind == kKindHandset ? "office-phone" : "office-bg";
    return d;
}

// A fresh copy of the same seven devices on each call, so each page and diagram below gets its own
// vector.
std::vector<DeviceRecord> SampleDevices() {
    return {
        Device(kKindAccessPoint, "192.168.10.21", "0080451200a1", "本社1F-AP", 0, 0x0100),
        Device(kKindDualBandAccessPoint, "192.168.10.9", "0080451200b2", "本社2F-AP", 0, 0x0700),
        Device(kKindDualBandAccessPoint, "192.168.10.10", "0080451200b3", "倉庫AP", 0, 0x0600),
        Device(kKindStation, "192.168.10.31", "0080451200c4", "倉庫ST", 7, 0x0100),
        Device(kKindStation, "192.168.10.32", "0080451200c5", "出荷場ST", 3, 0x0100),
        Device(kKindHandset, "192.168.10.101", "0080451200d6", "内線201", 5, 0x0600),
        Device(kKindHandset, "192.168.10.102", "0080451200d7", "内線202", 6, 0x0600)};
}

// The settings file is placed in the scratch program directory, so no user settings are read or
// written.
std::unique_ptr<CMainFrame> Frame(const ScreenContext& context) {
    kit::SharedSettings settings = kit::InitialSharedSettings(kit::SettingsProgram::Skyvane);
    kit::LocateSettingsFileIn(settings, context.programDirectory);
    settings.viewChange = 0;
    auto frame = std::make_unique<CMainFrame>(settings, std::make_unique<SilentWorker>());
    // Start runs against the silent worker, whose Start always reports success.
    frame->Start();
    return frame;
}

// A search result for every list page.
void FillLists(CMainFrame& frame) {
    // Each list page gets its own successful search result for the sample devices, delivered
    // straight to the page with no search made.
    for (int page : {kMainPage, kEncryptionPage, kOptionsPage, kAutoRegisterPage}) {
        auto result = MessageBlock::make(code::ResultOf(code::kStartSearch));
        result->ok = true;
        result->devices = SampleDevices();
        frame.Page(page).Deliver(std::move(result));
    }
}

// Rows are selected in the main view's list before the page is activated; the default row is 3.
std::unique_ptr<CMainFrame> FrameOn(const ScreenContext& context, int page, int selectedRow = 3) {
    auto frame = Frame(context);
    FillLists(*frame);
    frame->MainView().List().SelectRows({selectedRow});
    frame->ActivatePage(page);
    return frame;
}

const ScreenRegistration mainPage{"skyvane-main",
                                  [](const ScreenContext& c) { return FrameOn(c, kMainPage); }};
const ScreenRegistration mainSorted{"skyvane-main-sorted-by-ip", [](const ScreenContext& c) {
                                        auto frame = FrameOn(c, kMainPage);
                                        auto& list = frame->MainView().List();
                                        // SortByHeader is called twice on the IP column, and the
                                        // screenshot shows the list as it stands after the second
                                        // call.
                                        list.SortByHeader(kColumnIp);
                                        list.SortByHeader(kColumnIp);
                                        return frame;
                                    }};
const ScreenRegistration ipsetPage{"skyvane-ipset", [](const ScreenContext& c) {
                                       // Row 5 is selected in place of the default before the IP
                                       // change is opened from the main view.
                                       auto frame = FrameOn(c, kMainPage, 5); // 倉庫ST
                                       frame->MainView().ChangeIpAddress();
                                       return frame;
                                   }};
const ScreenRegistration wepPage{
    "skyvane-encryption", [](const ScreenContext& c) { return FrameOn(c, kEncryptionPage); }};
const ScreenRegistration optPage{"skyvane-options",
                                 [](const ScreenContext& c) { return FrameOn(c, kOptionsPage); }};
const ScreenRegistration atEntPage{"skyvane-auto-registration", [](const ScreenContext& c) {
                                       return FrameOn(c, kAutoRegisterPage);
                                   }};
// The station lists of the sample access points in one band.
std::vector<StationList> SampleStationLists(Band band) {
    // Turns each twelve-character MAC text into a MAC address through ParseMacText.
    const auto mac = [](const char* text) { return *ParseMacText(text); };
    // Each entry holds a kind, its own MAC and the MAC it connects through; the access point's
    // list appears in both bands.
    const StationList dualBand{
        mac("0080451200b2"),
        {{StationEntry::kHandset, mac("0080451200d7"), mac("0080451200b2")},
         {StationEntry::kHandset, mac("0080451200e8"), mac("0080451200b2")}}};
    // The BG band has only the list above; band A adds a second access point's list, whose
    // terminal connects through a station rather than through the access point.
    if (band == Band::BG)
        return {dualBand};
    return {{mac("0080451200a1"),
             {{StationEntry::kStation, mac("0080451200c4"), mac("0080451200a1")},
              {StationEntry::kHandset, mac("0080451200d6"), mac("0080451200a1")},
              {StationEntry::kTerminal, mac("0080451200f9"), mac("0080451200c4")}}},
            dualBand};
}

const ScreenRegistration cnntPage{
    "skyvane-connection-diagram", [](const ScreenContext& c) {
        auto frame = FrameOn(c, kDiagramPage);
        auto& page = static_cast<CCnntView&>(frame->Page(kDiagramPage));
        // Collect runs before the results are delivered; band A's diagram result is delivered
        // first, then BG's, each built from the same devices.
        page.Collect();
        for (const Band band : {Band::A, Band::BG}) {
            auto result = MessageBlock::make(code::ResultOf(code::kStartDiagram));
            result->ok = true;
            result->text = BuildConnectionDiagram(SampleDevices(), SampleStationLists(band));
            page.Deliver(std::move(result));
        }
        return frame;
    }};
// One DiagramBand per band, each with its own copy of the devices and that band's station lists.
std::vector<DiagramBand> SampleBands() {
    return {{Band::A, SampleDevices(), SampleStationLists(Band::A)},
            {Band::BG, SampleDevices(), SampleStationLists(Band::BG)}};
}

// The label gets the image's exact size and the given title, so the drawn caption shows that title
// over the picture.
std::unique_ptr<QLabel> PictureWindow(const QString& title, const QImage& image) {
    auto label = std::make_unique<QLabel>();
    label->setWindowTitle(title);
    label->setPixmap(QPixmap::fromImage(image));
    label->setFixedSize(image.size());
    return label;
}

// The picture "図を保存" writes, as its PNG.
const ScreenRegistration diagramPicture{
    "skyvane-diagram-picture", [](const ScreenContext&) {
        QImage image;
        // The diagram is encoded to PNG bytes as the save writes them and decoded back, so the
        // screenshot shows the encoded picture.
        image.loadFromData(DiagramBytes(LayOutDiagram(SampleBands()), PictureFormat::Png), "PNG");
        return PictureWindow(QStringLiteral("接続図.png"), image);
    }};

// The site report's first PDF page, as poppler's pdftoppm draws it.
const ScreenRegistration siteReport{
    "skyvane-site-report", [](const ScreenContext& c) {
        SiteReport report;
        // A fixed creation time, so the report looks the same on every run.
        report.made = QDateTime(QDate(2026, 12, 13), QTime(15, 30));
        report.interfaces = {"eth0 (192.168.10.100)"};
        report.picture = LayOutDiagram(SampleBands());
        report.devices = DevicesOfBands(SampleBands());
        // saved gets one element per device, so the two lists have the same length.
        report.saved.resize(report.devices.size());
        const QString folder = kit::ToQString(c.programDirectory);
        const QString pdf = QDir(folder).filePath(QStringLiteral("report.pdf"));
        QFile file(pdf);
        QImage page;
        // pdftoppm is looked up on PATH; if it is missing, or the PDF cannot be opened or written,
        // page stays null and the fallback below is used.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (!pdftoppm.isEmpty() && file.open(QIODevice::WriteOnly) &&
            file.write(ReportPdf(report)) > 0) {
            file.close();
            const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
            // -singlefile writes a single page to the prefix plus ".png", which is the file loaded
            // next; -r 96 sets the rendering resolution.
            QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         QStringLiteral("-r"), QStringLiteral("96"), pdf, prefix});
            page.load(prefix + QStringLiteral(".png"));
        }
        // Reached when pdftoppm is missing or its output could not be loaded; a 400 by 60 white
        // picture with a note on what is needed is shown in its place.
        if (page.isNull()) {
            page = QImage(400, 60, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter(&page).drawText(page.rect(), Qt::AlignCenter,
                                     QStringLiteral("pdftoppm (poppler-utils) が必要です"));
        }
        return PictureWindow(QStringLiteral("現場レポート.pdf (1ページ目)"), page);
    }};

// The dialog shows the searching text from SkyvaneStrings and has no parent.
const ScreenRegistration progress{"skyvane-progress", [](const ScreenContext&) {
                                      return std::make_unique<ProgressDialog>(
                                          kit::ToQString(SkyvaneStrings().Text(msg::kSearching)),
                                          nullptr);
                                  }};
const ScreenRegistration about{
    "skyvane-about", [](const ScreenContext&) { return std::make_unique<AboutDialog>(); }};

} // namespace
