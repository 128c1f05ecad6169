/*
 * Exercises the main device page on a fake host whose program directory is a temporary folder. The
 * search button opens progress and posts a search. The delivered devices are listed grouped by
 * kind: access points, then handsets, then stations, each group by address value. The settings and
 * IP buttons act on the selected row that comes first in the list. They open the device's web
 * page, hand the device over to the IP page, or, for a handset, run the settings program found in
 * the program directory. The tests also cover Enter, progress texts, list mouse and keyboard
 * input, and the site report, which collects both diagram bands before writing a PDF.
 */
#include "common/platform/atomic_file.h"
#include "common/platform/program_directory.h"
#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "skyvane/pages/skyvane_view.h"
#include "skyvane/pages/url_opener.h"
#include "tests/gui/skyvane_pages/fake_host.h"
#include "tests/support/temp_dir.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

using test::FakeHost;
using test::Result;

// A static-address device. The system name is built from the MAC, so each row differs.
DeviceRecord Device(int kind, std::string ip, std::string mac) {
    DeviceRecord d;
    d.kind = kind;
    d.ip = std::move(ip);
    d.mac = std::move(mac);
    d.systemName = "name-" + d.mac;
    d.mask = "255.255.255.0";
    d.gateway = "10.0.0.1";
    d.dhcp = "0";
    return d;
}

std::string Text(int id) {
    return SkyvaneStrings().Text(id);
}

class MainViewTest : public ::testing::Test {
protected:
    // Members start in declaration order, so dir exists before host takes its path, and host
    // before the view that uses it. Program lookups therefore search the temporary folder.
    MainViewTest() : host(dir.path()), view(host) { view.show(); }

    void Press(const char* id) {
        QTest::mouseClick(view.findChild<QPushButton*>(QString::fromLatin1(id)), Qt::LeftButton);
    }
    // Searches and delivers these devices: list order 0 AP 10.0.0.5,
    // 1 AP 10.0.0.10, 2 IPCL 10.0.0.7, 3 ST 10.0.0.9.
    void Fill() {
        // Delivered out of list order, so the list's own grouping and ordering are what the tests
        // see.
        auto result = Result(code::kStartSearch, true);
        result->devices = {Device(kKindStation, "10.0.0.9", "0080451200c1"),
                           Device(kKindAccessPoint, "10.0.0.10", "0080451200a2"),
                           Device(kKindHandset, "10.0.0.7", "0080451200d3"),
                           Device(kKindAccessPoint, "10.0.0.5", "0080451200a4")};
        view.Deliver(std::move(result));
    }
    // Reads the addresses in the model's current order, which follows any sort made through the
    // header.
    std::vector<std::string> Ips() {
        std::vector<std::string> ips;
        for (const auto& row : view.List().Model().rows())
            ips.push_back(row[kColumnIp]);
        return ips;
    }

    kit::test::TempDir dir;
    FakeHost host;
    CSkyvaneView view;
    kit::ui::MessageScript messages;
};

TEST_F(MainViewTest, SearchOpensProgressPostsAndFillsTheListGroupedByKind) {
    Press("searchButton");
    EXPECT_EQ(host.progress, Text(msg::kSearching));
    ASSERT_EQ(host.posted.size(), 1U);
    EXPECT_EQ(host.posted[0]->code, code::kStartSearch);

    Fill();
    EXPECT_FALSE(host.progress);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(Ips(), (std::vector<std::string>{"10.0.0.5", "10.0.0.10", "10.0.0.7", "10.0.0.9"}));
    auto* list = &view.List();
    EXPECT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(2)->text(kColumnIp), QStringLiteral("10.0.0.7"));
    // The main page hides the result column but shows the version column.
    EXPECT_TRUE(list->isColumnHidden(kColumnResult)) << "the main page shows no result column";
    EXPECT_FALSE(list->isColumnHidden(kColumnVersion));
}

TEST_F(MainViewTest, SearchResultsWithoutDevicesOrFailedShowTheirMessage) {
    struct Case {
        MessageBlockPtr result;
        int message;
    };
    // A successful search with no devices shows the check-connection message; a failure or cancel
    // shows its own message.
    Case cases[] = {{Result(code::kStartSearch, true), msg::kCheckConnection},
                    {Result(code::kStartSearch, false, msg::kNetworkFailed), msg::kNetworkFailed},
                    {Result(code::kStartSearch, false, msg::kCancelled), msg::kCancelled}};
    for (auto& c : cases) {
        // Refilling before each case shows that a failed search leaves the four rows in place.
        Fill();
        Press("searchButton");
        messages.Clear();
        view.Deliver(std::move(c.result));
        EXPECT_FALSE(host.progress);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(c.message)});
    }
    EXPECT_EQ(view.List().topLevelItemCount(), 4) << "a failed search keeps the list";
}

// Enter presses the focused button; in the list (or anywhere else) it
// presses the default button "検索".
TEST_F(MainViewTest, EnterPressesTheFocusedButtonElseSearch) {
    Fill();
    struct Case {
        const char* name;
        const char* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool searches;
        std::vector<std::string> urls;
        std::optional<std::string> handedOverMac;
    };
    // Shift+Return in the list does nothing. On the IP button, row 0 is handed over, whose MAC
    // belongs to 10.0.0.5.
    const Case cases[] = {
        {"InTheList", "deviceList", Qt::Key_Return, Qt::NoModifier, true, {}, {}},
        {"KeypadInTheList", "deviceList", Qt::Key_Enter, Qt::KeypadModifier, true, {}, {}},
        {"ShiftInTheList", "deviceList", Qt::Key_Return, Qt::ShiftModifier, false, {}, {}},
        {"OnSettingsScreen",
         "openSettingsButton",
         Qt::Key_Return,
         Qt::NoModifier,
         false,
         {"http://10.0.0.5"},
         {}},
        {"OnIpChange",
         "changeIpAddressButton",
         Qt::Key_Enter,
         Qt::KeypadModifier,
         false,
         {},
         "0080451200a4"},
        {"OnSearch", "searchButton", Qt::Key_Return, Qt::NoModifier, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.posted.clear();
        host.progress.reset();
        host.handedOver.reset();
        // Records each URL the page asks to open, instead of starting a browser.
        UrlOpenScript urls;
        // Row 0 is selected in every case, so the settings and IP buttons have a device to act on.
        view.List().SelectRows({0});
        auto* focus = view.findChild<QWidget*>(QString::fromLatin1(c.focus));
        focus->setFocus();
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(host.posted.size(), c.searches ? 1U : 0U);
        EXPECT_EQ(host.progress.has_value(), c.searches);
        EXPECT_EQ(urls.opened(), c.urls);
        EXPECT_EQ(host.handedOver ? std::optional(host.handedOver->mac) : std::nullopt,
                  c.handedOverMac);
        EXPECT_TRUE(messages.shown().empty());
    }
}

TEST_F(MainViewTest, ProgressTextsGoToTheProgressDialog) {
    Press("searchButton");
    auto progress = MessageBlock::make(code::kProgress);
    progress->text = Text(msg::kRestarting);
    view.Deliver(std::move(progress));
    EXPECT_EQ(host.progress, Text(msg::kRestarting));
}

TEST_F(MainViewTest, ButtonsActOnTheSelectionOrSayWhatIsMissing) {
    Fill();
    struct Case {
        const char* name;
        std::vector<int> selected;
        const char* button;
        bool browserOpens;
        std::vector<int> messages;
        std::vector<std::string> urls;
        std::optional<std::string> handedOverMac;
    };
    const Case cases[] = {
        {"NoSelectionWeb", {}, "openSettingsButton", true, {msg::kSelectDevice}, {}, {}},
        {"NoSelectionIp", {}, "changeIpAddressButton", true, {msg::kSelectDevice}, {}, {}},
        {"FirstSelectedWeb", {3, 1}, "openSettingsButton", true, {}, {"http://10.0.0.10"}, {}},
        {"BrowserFails",
         {0},
         "openSettingsButton",
         false,
         {msg::kBrowserFailed},
         {"http://10.0.0.5"},
         {}},
        {"HandsetAmongIp",
         {0, 2},
         "changeIpAddressButton",
         true,
         {msg::kHandsetNotAllowed},
         {},
         {}},
        {"HandsetWithoutCordivo", {2}, "openSettingsButton", true, {msg::kCordivoFailed}, {}, {}},
        {"IpHandOver", {3, 1}, "changeIpAddressButton", true, {}, {}, "0080451200a2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        host.handedOver.reset();
        UrlOpenScript urls(c.browserOpens);
        view.List().SelectRows(c.selected);
        Press(c.button);
        std::vector<std::string> expected;
        for (int id : c.messages)
            expected.push_back(Text(id));
        EXPECT_EQ(messages.Texts(), expected);
        EXPECT_EQ(urls.opened(), c.urls);
        EXPECT_EQ(host.handedOver ? std::optional(host.handedOver->mac) : std::nullopt,
                  c.handedOverMac);
        // None of these buttons posts to the worker; they act at once or show a message.
        EXPECT_TRUE(host.posted.empty());
    }
}

TEST_F(MainViewTest, HandsetStartsCordivoWithModeOneAndItsIpWhileTheFrameIsHidden) {
    std::filesystem::copy_file(KIT_STAND_IN_CHILD, dir.path() / kit::ProgramFileName("Cordivo"));
    host.frame.show();
    Fill();
    view.List().SelectRows({2});
    Press("openSettingsButton"); // returns when Cordivo has ended
    EXPECT_EQ(dir.Read(kit::PathToUtf8(kit::ProgramFileName("Cordivo")) + ".args"),
              "1\n10.0.0.7\n");
    EXPECT_TRUE(messages.shown().empty());
    // The frame is shown again once the child has ended.
    EXPECT_TRUE(host.frame.isVisible());
}

// Cordivo shows its own failures (exit code -2); a Cordivo that crashed could
// not, so the page says it.
TEST_F(MainViewTest, ACordivoThatCrashedIsReported) {
    std::filesystem::copy_file(KIT_STAND_IN_CHILD, dir.path() / kit::ProgramFileName("Cordivo"));
    Fill();
    view.List().SelectRows({2});
    const struct {
        const char* file;    // of the stand-in
        const char* content; // an exit code or a signal
        std::vector<std::string> messages;
    } cases[] = {
        {".exit", "-2", {}},
        {".kill", "9", {Text(msg::kCordivoCrashed)}},
    };
    for (const auto& c : cases) {
        messages.Clear();
        dir.Write(kit::PathToUtf8(kit::ProgramFileName("Cordivo")) + c.file, c.content);
        Press("openSettingsButton");
        EXPECT_EQ(messages.Texts(), c.messages) << c.file;
    }
}

TEST_F(MainViewTest, ListTakesDoubleClickCtrlAAndHeaderClicks) {
    Fill();
    UrlOpenScript urls;
    auto& list = view.List();
    list.SelectRows({1});
    const QRect row = list.visualItemRect(list.topLevelItem(1));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(urls.opened(), std::vector<std::string>{"http://10.0.0.10"});
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, row.center());
    EXPECT_EQ(urls.opened().size(), 1U) << "a double-click with Shift does nothing";

    // Ctrl+A selects all four rows.
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.Selection().size(), 4U);

    // Five pixels into the IP column's header section, so the click lands on that section.
    const int x = list.header()->sectionViewportPosition(kColumnIp) + 5;
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, list.header()->height() / 2));
    // The header click sorts by address, descending, across all kinds, and the header shows ▽.
    EXPECT_EQ(Ips(), (std::vector<std::string>{"10.0.0.10", "10.0.0.9", "10.0.0.7", "10.0.0.5"}));
    EXPECT_EQ(list.headerItem()->text(kColumnIp), QString::fromUtf8("IPｱﾄﾞﾚｽ▽"));
    EXPECT_EQ(list.Selection().size(), 4U) << "sorting keeps the selection";
}

// "現場レポート": the file first, then both bands are collected with the
// progress dialog open, and the report is written with the devices of both.
TEST_F(MainViewTest, SiteReportAfterCollectingBothBands) {
    // Answers the save dialog with a name without extension; the PDF filter makes it site.pdf.
    kit::ui::ModalScript modal([&](QDialog& opened) {
        auto& chooser = dynamic_cast<QFileDialog&>(opened);
        EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptSave);
        chooser.selectNameFilter(QStringLiteral("PDF (*.pdf)"));
        chooser.selectFile(kit::ToQString(dir.path() / "site"));
        return static_cast<int>(QDialog::Accepted);
    });
    auto* button = view.findChild<QPushButton*>(QStringLiteral("siteReport"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), button->text());
    // The file is chosen first; then progress opens and band 1 is posted.
    Press("siteReport");
    EXPECT_EQ(host.progress, SkyvaneStrings().Text(msg::kCollectingConnections));
    // Each band is posted only after the previous reply arrives, so the post count equals the band
    // number.
    for (int band = 1; band <= 2; ++band) {
        ASSERT_EQ(host.posted.size(), static_cast<std::size_t>(band));
        EXPECT_EQ(std::get<DiagramRequest>(host.posted.back()->request).band, band);
        auto result = Result(code::kStartDiagram, true);
        result->devices = {Device(band == 1 ? kKindAccessPoint : kKindStation,
                                  "10.0.0." + std::to_string(band),
                                  "00804512000" + std::to_string(band))};
        view.Deliver(std::move(result));
    }
    EXPECT_FALSE(host.progress);
    EXPECT_TRUE(messages.shown().empty());
    const auto pdf = kit::ReadWholeFile(dir.path() / "site.pdf");
    ASSERT_TRUE(pdf);
    // The file must begin with the PDF header, which shows a PDF was written.
    EXPECT_TRUE(pdf->starts_with("%PDF"));
}

} // namespace
} // namespace skyvane
