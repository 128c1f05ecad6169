// The options page wired to its rules: the file chooser and edit 1007, the
// handsets handed to Cordivo (a stand-in program that records its arguments)
// before the blocks go to the worker, the result column and the stop rules.

#include "common/platform/program_directory.h"
#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "skyvane/pages/opt_view.h"
#include "tests/gui/skyvane_pages/fake_host.h"
#include "tests/support/device_records.h"
#include "tests/support/temp_dir.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

using test::FakeHost;
using test::Result;

using test::Device;

std::string Text(int id) {
    return SkyvaneStrings().Text(id);
}

kit::SharedSettings FtpSettings() {
    kit::SharedSettings settings;
    settings.serverAddress = "10.0.0.200";
    settings.userName = "ftp";
    settings.imagePath = "fw";
    return settings;
}

class OptViewTest : public ::testing::Test {
protected:
    OptViewTest() : host(dir.path()), view(host, FtpSettings()) {
        view.show();
        // List order: 0 AP 10.0.0.5, 1 AP2 10.0.0.6, 2 IPCL 10.0.0.7, 3 ST 10.0.0.9.
        auto result = Result(code::kStartSearch, true);
        result->devices = {Device(kKindStation, "10.0.0.9", "0080451200c1"),
                           Device(kKindHandset, "10.0.0.7", "0080451200d3"),
                           Device(kKindDualBandAccessPoint, "10.0.0.6", "0080451200b2"),
                           Device(kKindAccessPoint, "10.0.0.5", "0080451200a4")};
        view.Deliver(std::move(result));
    }

    void Press(const char* id) {
        QTest::mouseClick(view.findChild<QPushButton*>(QString::fromLatin1(id)), Qt::LeftButton);
    }
    QLineEdit* Edit() { return view.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    QString ResultOf(int row) { return view.List().topLevelItem(row)->text(kColumnResult); }
    // A Cordivo that records its arguments and ends with `exitCode`.
    void StandInCordivo(int exitCode) {
        const auto cordivo = dir.path() / kit::ProgramFileName("Cordivo");
        std::filesystem::copy_file(KIT_STAND_IN_CHILD, cordivo);
        dir.Write(kit::PathToUtf8(kit::ProgramFileName("Cordivo")) + ".exit",
                  std::to_string(exitCode));
    }
    std::string CordivoArguments() {
        return dir.Read(kit::PathToUtf8(kit::ProgramFileName("Cordivo")) + ".args");
    }
    // Chooses `path` in the file dialog of "ファイル参照".
    void Choose(const std::filesystem::path& path) {
        kit::ui::ModalScript modal([&](QDialog& opened) {
            auto& chooser = dynamic_cast<QFileDialog&>(opened);
            EXPECT_EQ(kit::ToPath(chooser.directory().absolutePath()), dir.path());
            EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
            chooser.selectFile(kit::ToQString(path));
            return static_cast<int>(QDialog::Accepted);
        });
        Press("browseButton");
    }
    MessageBlockPtr BatchResult(std::uint32_t start, const std::string& ip, bool ok,
                                int messageId = 0) {
        auto result = Result(start, ok, messageId);
        result->text = ip;
        return result;
    }
    const ConsoleRequest& Posted(std::size_t i) {
        return std::get<ConsoleRequest>(host.posted.at(i)->request);
    }

    // The kit where a Japanese user unpacked it.
    kit::test::TempDir dir{"ダウンロード/山田のキット"};
    FakeHost host;
    COptView view;
    kit::ui::MessageScript messages;
};

TEST_F(OptViewTest, TheChosenFileMustHaveAValidName) {
    const auto spaced = dir.Write("AP 1.txt", "x");
    const auto good = dir.Write("AP1.txt", "x");
    Choose(spaced);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(msg::kBadFileName)});
    EXPECT_TRUE(Edit()->text().isEmpty());
    messages.Clear();
    Choose(good);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(Edit()->text(), QStringLiteral("AP1.txt"));
}

TEST_F(OptViewTest, TheEditTakesNoBlankAndAtMost32Bytes) {
    EXPECT_FALSE(Edit()->isReadOnly());
    Edit()->setFocus();
    QTest::keyClicks(Edit(), QStringLiteral("AP 1\t.txt"));
    EXPECT_EQ(Edit()->text(), QStringLiteral("AP1.txt"));
    Edit()->clear();
    QTest::keyClicks(Edit(), QString(40, QLatin1Char('a')));
    EXPECT_EQ(Edit()->text(), QString(32, QLatin1Char('a')));
    QTest::keyClick(Edit(), Qt::Key_Backspace);
    EXPECT_EQ(Edit()->text().size(), 31);
}

TEST_F(OptViewTest, SaveRunsTheHandsetThroughCordivoFirstThenTheOthers) {
    StandInCordivo(1);
    view.List().SelectRows({0, 1, 2, 3});
    Press("saveButton");
    EXPECT_EQ(CordivoArguments(), "3\n10.0.0.7\n0080451200d3\n");
    EXPECT_EQ(ResultOf(2), QStringLiteral("OK"));
    EXPECT_EQ(host.progress, Text(msg::kSavingSettings));
    ASSERT_EQ(host.posted.size(), 1U);
    EXPECT_EQ(host.posted[0]->code, code::kStartSaveSettings);
    EXPECT_EQ(Posted(0).fileName, "AP0080451200a4.txt");

    // A failed save only marks its row.
    view.Deliver(BatchResult(code::kStartSaveSettings, "10.0.0.5", false, msg::kNetworkFailed));
    EXPECT_EQ(ResultOf(0), QStringLiteral("NG"));
    ASSERT_EQ(host.posted.size(), 2U);
    EXPECT_EQ(Posted(1).fileName, "AP200080451200b2.txt");
    EXPECT_EQ(Posted(1).kind, kKindDualBandAccessPoint);
    view.Deliver(BatchResult(code::kStartSaveSettings, "10.0.0.6", true));
    ASSERT_EQ(host.posted.size(), 3U);
    EXPECT_EQ(Posted(2).fileName, "ST0080451200c1.txt");
    view.Deliver(BatchResult(code::kStartSaveSettings, "10.0.0.9", true));
    EXPECT_FALSE(host.progress);
    EXPECT_EQ(ResultOf(1), QStringLiteral("OK"));
    EXPECT_EQ(ResultOf(3), QStringLiteral("OK"));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(OptViewTest, CordivoFailingOrMissingMarksTheHandsetNg) {
    view.List().SelectRows({2});
    Press("saveButton"); // no Cordivo in the program directory
    EXPECT_EQ(ResultOf(2), QStringLiteral("NG"));
    EXPECT_TRUE(host.posted.empty());
    EXPECT_TRUE(messages.shown().empty()) << "a handset alone is no empty selection";

    StandInCordivo(-2); // POSIX reports it as 254
    Press("saveButton");
    EXPECT_EQ(ResultOf(2), QStringLiteral("NG"));

    // Killed by signal 9, which POSIX reports where an exit code would be.
    dir.Write(kit::PathToUtf8(kit::ProgramFileName("Cordivo")) + ".kill", "9");
    Press("saveButton");
    EXPECT_EQ(ResultOf(2), QStringLiteral("NG"));
}

// Cordivo gets the chosen file's whole path, whatever its folders are called
// ("café" has no CP932 form, so a "?" would name another file).
TEST_F(OptViewTest, UpdateWithAHandsetDataFileGivesCordivoItsFullPath) {
    StandInCordivo(1);
    for (const std::string& folder : kit::test::kProgramFolderNames) {
        SCOPED_TRACE(folder);
        const std::string saved = folder + "/IPCL0123456789AB";
        std::filesystem::create_directories(dir.path() / kit::PathFromUtf8(saved));
        const auto data = dir.Write(saved + "/dat_sys_0123456789AB.ini", "x");
        Choose(data);
        view.List().SelectRows({2, 3});
        Press("updateButton");
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(msg::kDeviceNotAllowed)});
        messages.Clear();
        view.List().SelectRows({2});
        Press("updateButton");
        EXPECT_EQ(CordivoArguments(), "4\n10.0.0.7\n" + kit::PathToUtf8(data) + "\n");
        EXPECT_EQ(ResultOf(2), QStringLiteral("OK"));
    }
}

TEST_F(OptViewTest, UpdateStopsWhenAnAccessPointFailsButNotForAStation) {
    Edit()->setText(QStringLiteral("AP1.txt")); // typed: looked for in the program folder
    view.List().SelectRows({0, 3});
    Press("updateButton");
    EXPECT_EQ(host.progress, Text(msg::kUpdatingSettings));
    ASSERT_EQ(host.posted.size(), 1U);
    EXPECT_EQ(Posted(0).ip, "10.0.0.9") << "stations first";
    EXPECT_EQ(Posted(0).fileName, "AP1.txt");
    EXPECT_EQ(Posted(0).waitForRestart, 0);
    view.Deliver(BatchResult(code::kStartRestoreSettings, "10.0.0.9", false, msg::kSetAgain));
    EXPECT_EQ(ResultOf(3), QStringLiteral("NG"));
    ASSERT_EQ(host.posted.size(), 2U) << "a failed station does not stop the batch";
    EXPECT_EQ(Posted(1).waitForRestart, 1) << "the last device waits for its restart";
    view.Deliver(BatchResult(code::kStartRestoreSettings, "10.0.0.5", false, msg::kSetAgain));
    EXPECT_FALSE(host.progress);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(msg::kSetAgain)});

    // A failed access point stops what is still queued.
    messages.Clear();
    host.posted.clear();
    Edit()->setText(QStringLiteral("scenario.txt")); // no kind word: any access point
    view.List().SelectRows({0, 1});
    Press("updateButton");
    view.Deliver(BatchResult(code::kStartRestoreSettings, "10.0.0.5", false, msg::kSetAgain));
    EXPECT_EQ(host.posted.size(), 1U) << "the AP2 row never goes out";
    EXPECT_FALSE(host.progress);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(msg::kSetAgain)});
}

// The access points read a save file from the program folder by its name: a
// file chosen in another folder would be passed over for the program folder's
// file of that name, so the update refuses it and sends nothing.
TEST_F(OptViewTest, UpdateRefusesAnAccessPointFileChosenOutsideTheProgramFolder) {
    dir.Write("AP1.txt", "the program folder's save");
    std::filesystem::create_directories(dir.path() / "elsewhere");
    Choose(dir.Write("elsewhere/AP1.txt", "the chosen save"));
    EXPECT_EQ(Edit()->text(), QStringLiteral("AP1.txt"));
    view.List().SelectRows({0, 3});
    Press("updateButton");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(msg::kFileElsewhere)});
    EXPECT_TRUE(host.posted.empty());
    EXPECT_FALSE(host.progress);

    messages.Clear();
    Choose(dir.path() / "AP1.txt");
    Press("updateButton");
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_EQ(host.posted.size(), 1U);
    EXPECT_EQ(Posted(0).fileName, "AP1.txt");
}

TEST_F(OptViewTest, FirmwareImagesGoToEveryRowWithTheFtpServer) {
    Edit()->setText(QStringLiteral("ap.img"));
    view.List().SelectRows({0, 1});
    Press("firmwareUpdateButton");
    EXPECT_EQ(host.progress, Text(msg::kUpdatingFirmware));
    ASSERT_EQ(host.posted.size(), 1U);
    const auto& firmware = std::get<FirmwareRequest>(host.posted[0]->request);
    EXPECT_EQ(firmware.mac, "0080451200a4");
    EXPECT_EQ(firmware.server, "10.0.0.200");
    EXPECT_EQ(firmware.imagePath, "fw");
    EXPECT_EQ(firmware.fileName, "ap.img");

    view.Deliver(BatchResult(code::kStartFirmware, "10.0.0.5", false, msg::kCancelled));
    EXPECT_FALSE(host.progress);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(msg::kCancelled)})
        << "a cancel stops every batch";
    EXPECT_EQ(host.posted.size(), 1U);
}

// Two at once: the station of an update ends before its access point starts
// (the station is reached over the access point's radio), and the access
// point's row is marked once the confirmation at the end of the batch has
// seen it; a confirmation that sees it ends the batch quietly.
TEST_F(OptViewTest, AParallelUpdateConfirmsTheRestartAtItsEnd) {
    host.batchWidth = 2;
    Edit()->setText(QStringLiteral("AP1.txt"));
    view.List().SelectRows({0, 3});
    Press("updateButton");
    ASSERT_EQ(host.posted.size(), 1U);
    EXPECT_EQ(Posted(0).ip, "10.0.0.9");
    view.Deliver(BatchResult(code::kStartRestoreSettings, "10.0.0.9", true));
    ASSERT_EQ(host.posted.size(), 2U);
    EXPECT_EQ(Posted(1).ip, "10.0.0.5");
    EXPECT_EQ(Posted(0).waitForRestart, 0);
    EXPECT_EQ(Posted(1).waitForRestart, 0);
    view.Deliver(BatchResult(code::kStartRestoreSettings, "10.0.0.5", true));
    ASSERT_EQ(host.posted.size(), 3U);
    ASSERT_EQ(host.posted[2]->code, code::kStartRestartConfirm);
    ASSERT_EQ(host.posted[2]->devices.size(), 1U);
    EXPECT_EQ(host.posted[2]->devices[0].ip, "10.0.0.5");
    EXPECT_EQ(ResultOf(0), QString()) << "marked once its restart is confirmed";
    view.Deliver(Result(code::kStartRestartConfirm, true));
    EXPECT_FALSE(host.progress);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(ResultOf(0), QStringLiteral("OK"));
    EXPECT_EQ(ResultOf(3), QStringLiteral("OK"));
}

} // namespace
} // namespace skyvane
