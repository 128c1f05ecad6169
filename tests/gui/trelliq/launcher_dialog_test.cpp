#include "common/platform/program_directory.h"
#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "tests/support/temp_dir.h"
#include "trelliq/launcher_dialog.h"
#include "trelliq/launcher_settings_dialog.h"
#include "trelliq/trelliq_strings.h"
#include "trelliq/version_dialog.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace trelliq {
namespace {

class LauncherDialogTest : public ::testing::Test {
protected:
    // Every dialog a test builds reads its settings file from the temporary directory, because the
    // file is located there before any test body runs.
    LauncherDialogTest() { kit::LocateSettingsFileIn(settings, dir.path()); }

    // The stand-in child takes the place of a kit program in the program directory.
    void Install(const std::string& baseName) {
        // std::filesystem::copy_file throws when the target already exists, so each name can be
        // installed only once per test.
        std::filesystem::copy_file(KIT_STAND_IN_CHILD, dir.path() / kit::ProgramFileName(baseName));
    }
    // Returns nullopt when the program never ran, which keeps a run without arguments (an empty
    // string) apart from no run at all.
    std::optional<std::string> ArgumentsOf(const std::string& baseName) {
        const auto file = kit::PathToUtf8(kit::ProgramFileName(baseName)) + ".args";
        if (!std::filesystem::exists(dir.path() / file)) {
            return std::nullopt;
        }
        return dir.Read(file);
    }
    void Press(LauncherDialog& dialog, const char* id) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(id)), Qt::LeftButton);
    }

    // The kit where a Japanese user unpacked it.
    kit::test::TempDir dir{"ダウンロード/山田のキット"};
    // Starts from the Trelliq defaults, which the first test expects back when no file exists.
    kit::SharedSettings settings = kit::InitialSharedSettings(kit::SettingsProgram::Trelliq);
    kit::ui::MessageScript messages;
};

TEST_F(LauncherDialogTest, LoadsSettingsOnOpeningAndReportsAnInvalidFile) {
    {
        // This dialog is scoped so it is destroyed before the settings file is written below.
        LauncherDialog dialog(settings); // no file: defaults, no message
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(settings.port, kit::kDefaultPort);
        EXPECT_EQ(settings.comPort, kit::kDefaultComPort);
    }
    dir.Write("Skyvane.ini", "[SOCK]\r\nPORTNO=61000\r\n[USB]\r\nPORTNO=10\r\n");
    // Opening with this file shows the settings-file-invalid message. The check below shows that
    // the file's port 61000 is not taken over.
    LauncherDialog dialog(settings);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{TrelliqStrings().Text(kSettingsFileInvalid)});
    EXPECT_EQ(settings.port, kit::kDefaultPort) << "the values held so far stay";
}

TEST_F(LauncherDialogTest, CordivoRunsInModeZeroWhileTheLauncherIsHidden) {
    Install("Cordivo");
    LauncherDialog dialog(settings);
    dialog.show();
    Press(dialog, "cordlessSettingsButton"); // returns when Cordivo has ended
    // The recorded text is the single argument 0 followed by a line end.
    EXPECT_EQ(ArgumentsOf("Cordivo"), "0\n");
    // Cordivo's press returns only after the program ends, so the launcher is already shown again
    // here.
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(LauncherDialogTest, SkyvaneStartsFromTheProgramDirectoryAndTheLauncherReturnsWhenItEnds) {
    Install("Skyvane");
    // Started from elsewhere, as from a desktop entry or a shell in another folder.
    kit::test::TempDir elsewhere;
    const QString previous = QDir::currentPath();
    // The working directory moves away from the program directory, so Skyvane can only start if it
    // is looked up in the program directory.
    QDir::setCurrent(kit::ToQString(elsewhere.path()));

    LauncherDialog dialog(settings);
    dialog.show();
    Press(dialog, "wirelessDevicesButton");
    // Unlike Cordivo's press, this one returns while the program still runs.
    EXPECT_FALSE(dialog.isVisible()) << "hidden while Skyvane runs";
    // Runs the event loop for up to 5 seconds until Skyvane ends and the launcher shows itself
    // again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isVisible(); }, 5000));
    // Restored before `elsewhere` is removed at the end of the test. EXPECT failures above do not
    // return early, so this line always runs.
    QDir::setCurrent(previous);
    EXPECT_EQ(ArgumentsOf("Skyvane"), "");
    EXPECT_TRUE(messages.shown().empty());
}

// Nothing is installed, so neither program file exists in the directory.
TEST_F(LauncherDialogTest, ProgramThatCannotStartLeavesTheLauncherShownWithoutMessage) {
    LauncherDialog dialog(settings);
    dialog.show();
    for (const char* button : {"wirelessDevicesButton", "cordlessSettingsButton"}) {
        Press(dialog, button);
        EXPECT_TRUE(dialog.isVisible()) << button;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LauncherDialogTest, VersionItemAndButtonOpenTheVersionDialog) {
    std::vector<std::string> opened;
    kit::ui::ModalScript modal([&](QDialog& shown) {
        opened.emplace_back(shown.metaObject()->className());
        return static_cast<int>(QDialog::Accepted);
    });
    LauncherDialog dialog(settings);
    auto* item = dialog.windowMenu()->findChild<QAction*>(QStringLiteral("versionAction"));
    // Stops the test before a missing action would be dereferenced.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString::fromUtf8("Trelliq のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    item->trigger();
    Press(dialog, "versionButton");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"trelliq::VersionDialog", "trelliq::VersionDialog"}));
}

TEST_F(LauncherDialogTest, SettingsDialogShowsTheFileAsItIsNow) {
    LauncherDialog dialog(settings);
    // Written after the launcher opened, so the port only shows if the settings dialog reads the
    // file again when it opens.
    dir.Write("Skyvane.ini", "[SOCK]\r\nPORTNO=61000\r\n"); // changed after the launcher opened
    QString shownPort;
    kit::ui::ModalScript modal([&](QDialog& shown) {
        shownPort = shown.findChild<QLineEdit*>(QStringLiteral("wirelessSettingsPortEdit"))->text();
        // Rejecting the settings dialog keeps it from saving anything.
        return static_cast<int>(QDialog::Rejected);
    });
    Press(dialog, "environmentSettingsButton");
    EXPECT_EQ(shownPort, QStringLiteral("61000"));
}

TEST_F(LauncherDialogTest, EndButtonEndsTheLauncher) {
    LauncherDialog dialog(settings);
    dialog.show();
    Press(dialog, "exitButton");
    EXPECT_FALSE(dialog.isVisible());
    // The exit button closes the launcher with a Rejected result.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
} // namespace trelliq
