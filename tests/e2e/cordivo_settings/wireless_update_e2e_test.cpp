// The wireless settings dialog over the real serial link thread, the real
// transfer programs and the serial handset simulator: the dialog fetches the
// handset's wireless file, one profile is changed and "更新" sends it back.
// The handset receives its own file with only that profile's lines changed.

#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/dialogs/wireless_settings_dialog.h"
#include "cordivo/transport/usb_thread.h"
#include "tests/support/link_run.h"
#include "tests/support/serial_handset.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// The port number given to both the simulator and the link config.
constexpr int kComPort = 6;
constexpr char kFileName[] = "dat_wireless_0123456789AB.ini";

using test::WaitUntil;

// Splits on CRLF. A final CRLF adds no empty last line. For example, "a\r\nb\r\n" gives {"a","b"},
// while "a\r\n\r\nb" gives {"a","","b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // When no CRLF follows, substr with npos takes the rest of the text, so a last line
        // without CRLF is kept.
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

TEST(CordivoSettingsE2E, WirelessUpdateSendsBackOnlyTheChangedProfile) {
    if (const std::string tool = test::MissingTool({"python3", "rz", "sz"}); !tool.empty()) {
        GTEST_SKIP() << tool << " is not installed (tools/kit.sh installs it)";
    }
    test::TempDir dir;
    test::CopyTransferPrograms(dir.path());
    const fs::path store = dir.path() / "handset";
    fs::create_directories(store);
    // A handset's file with comments, keys the kit does not know and a later section.
    fs::copy_file(fs::path(KIT_FIXTURES_DIR) / "cordivo_data" / "dat_wireless_large.ini",
                  store / kFileName);

    test::HandsetSimulator sim(dir.path(), kComPort, store);
    ASSERT_TRUE(sim.Start()) << sim.Errors();

    test::LinkRun link(dir.path());
    link.Start<CUsbThread>(SerialLinkConfig{kComPort, dir.path(), {}});
    ASSERT_EQ(link.Request({LINK_CONNECT, 0, 0}, 10000), (LinkResult{RESULT_CONNECT, 1, 0}));

    // The run context that lets the dialog send its requests over this link.
    CordivoRun run = link.DialogRun();
    // Created before the dialog, so it records every message box the dialog shows from the fetch
    // onward.
    ui::MessageScript messages;
    WirelessSettingsDialog dialog(run);
    dialog.show();
    auto* profiles = dialog.findChild<QComboBox*>(QStringLiteral("profileCombo"));
    // Stops on whichever comes first: all 20 profiles loaded, or a message box, which here means
    // the fetch failed.
    ASSERT_TRUE(
        WaitUntil([&] { return profiles->count() == 20 || !messages.shown().empty(); }, 60000))
        << "the fetch";
    ASSERT_TRUE(messages.shown().empty()) << messages.Texts()[0];
    EXPECT_TRUE(dialog.isEnabled());
    // No processing dialog may remain once the fetch is done.
    EXPECT_EQ(ProcessingDialog::Current(), nullptr);

    // Index 2 is the third profile. It matches the wireless[2] lines in the file and the "03:"
    // label in the combo.
    profiles->setCurrentIndex(2);
    dialog.findChild<QLineEdit*>(QStringLiteral("ssidEdit"))->setText(QStringLiteral("NEW-SSID"));
    // The new gateway differs from the file's value only in its last octet, so exactly one
    // DefaultGW2 line may change.
    dialog.findChild<QLineEdit*>(QStringLiteral("defaultGateway2Edit"))
        ->setText(QStringLiteral("192.168.2.3"));
    dialog.findChild<QPushButton*>(QStringLiteral("updateButton"))->click();
    ASSERT_TRUE(WaitUntil([&] { return !messages.shown().empty(); }, 60000)) << "the send";
    EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8("データの更新に成功しました"));
    EXPECT_TRUE(dialog.isVisible());
    // The combo label is the 1-based profile number followed by the new SSID.
    EXPECT_EQ(profiles->itemText(2), QStringLiteral("03:NEW-SSID"));

    std::ifstream sentFile(store / "received" / kFileName, std::ios::binary);
    std::ifstream originalFile(store / kFileName, std::ios::binary);
    const std::string sent{std::istreambuf_iterator<char>(sentFile), {}};
    const std::string original{std::istreambuf_iterator<char>(originalFile), {}};
    const auto sentLines = Lines(sent);
    const auto originalLines = Lines(original);
    // The same line count means no line was added or dropped, so a line-by-line comparison is
    // meaningful.
    ASSERT_EQ(sentLines.size(), originalLines.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < sentLines.size(); ++i) {
        if (sentLines[i] != originalLines[i]) {
            changed.push_back(originalLines[i] + " -> " + sentLines[i]);
        }
    }
    // Only the two edited keys may differ. Comments, unknown keys and the later section must come
    // back byte for byte.
    EXPECT_EQ(changed, (std::vector<std::string>{
                           "wireless[2].ssid=OFFICE-FLOOR02-ABCDEFGHIJKLMNOPQ -> "
                           "wireless[2].ssid=NEW-SSID",
                           "wireless[2].DefaultGW2[3]=2 -> wireless[2].DefaultGW2[3]=3"}));

    // The dialog is closed before the link thread is ended.
    dialog.reject();
    link.thread->End();
}

} // namespace
} // namespace kit
