// Cordivo's main dialog and program update dialog, offscreen, with the link
// thread replaced by a list of posted requests and results delivered through
// the real result router.

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/dialogs/program_update_dialog.h"
#include "cordivo/forms/cordivo_strings.h"
#include "fake_link.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace kit {
namespace {

using test::Button;
using ui::MessageAnswer;
using ui::MessageScript;

// Derives from FakeLink so each test reads posted, session and router and calls Deliver directly;
// gtest builds a fresh fixture for every test.
class CordivoDialogsTest : public ::testing::Test, protected test::FakeLink {
protected:
    CordivoRun Run(int mode, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments{std::to_string(mode)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return StartedWith(arguments);
    }

    // Records every message box the dialogs show and answers them as set with Answer, for the
    // whole test.
    MessageScript messages_;
};

TEST_F(CordivoDialogsTest, ConnectsAtOnceAndOffersTheMenu) {
    CordivoRun run = Run(0);
    CordivoMainDialog dialog(run);
    dialog.show();
    // Showing the main dialog alone posts exactly one connect request, before any result has
    // arrived.
    EXPECT_EQ(posted, (std::vector<LinkRequest>{{LINK_CONNECT, 0, 0}}));
    ASSERT_NE(ProcessingDialog::Current(), nullptr);
    EXPECT_EQ(ProcessingDialog::Current()->text(), QString::fromUtf8("ＩＰｺｰﾄﾞﾚｽ電話機に接続中"));
    // While connecting, the menu stays disabled behind the processing dialog; the successful
    // connect result below removes it.
    EXPECT_FALSE(dialog.isEnabled());
    EXPECT_FALSE(Button(dialog, "programUpdateButton")->isEnabled());
    EXPECT_TRUE(Button(dialog, "environmentSettingsButton")->isHidden());
    EXPECT_TRUE(Button(dialog, "versionButton")->isHidden());

    Deliver(RESULT_CONNECT, 1);
    EXPECT_EQ(ProcessingDialog::Current(), nullptr);
    EXPECT_TRUE(dialog.isEnabled());
    for (const char* id : {"phoneBookButton", "wirelessSettingsButton", "mailSettingsButton",
                           "operationSettingsButton", "programUpdateButton", "saveUpdateButton"}) {
        EXPECT_TRUE(Button(dialog, id)->isEnabled()) << id;
    }
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(CordivoDialogsTest, EndsOnFailuresWithABoxOnlyWhenInteractive) {
    struct Case {
        int mode;
        std::uint32_t code;
        std::uint32_t error;
        std::vector<std::string> shown;
    };
    const std::string cannotConnect = CordivoStrings().Text(kCannotConnect);
    // Only modes 0 and 1 show a box, with the error code written into the text; modes 2 and 3 end
    // silently. Every case still sets endFlag to 1 and hides the dialog.
    const Case cases[] = {
        {0, RESULT_CONNECT, 0xFF02, {LinkErrorText(cannotConnect, 0xFF02)}},
        {1, RESULT_CONNECT, 0x1234, {cannotConnect + "    \n" + Sjis("エラーコード：") + "1234"}},
        {2, RESULT_CONNECT, 0xFF02, {}},
        {1, RESULT_LINK_LOST, 0xFF04, {CordivoStrings().Text(kHandsetDisconnected)}},
        {3, RESULT_LINK_LOST, 0xFF04, {}},
    };
    for (const auto& c : cases) {
        // The fixture's script lives across loop iterations, so earlier boxes must be cleared
        // before each case is compared.
        messages_.Clear();
        CordivoRun run = Run(c.mode, {"10.0.0.9"});
        CordivoMainDialog dialog(run);
        dialog.show();
        Deliver(c.code, 0, c.error);
        EXPECT_EQ(messages_.Texts(), c.shown) << c.mode;
        EXPECT_EQ(run.endFlag, 1) << c.mode;
        EXPECT_FALSE(dialog.isVisible()) << c.mode;
    }
}

TEST_F(CordivoDialogsTest, ExitAsksThenLogsOut) {
    CordivoRun run = Run(1, {"10.0.0.9"});
    CordivoMainDialog dialog(run);
    dialog.show();
    Deliver(RESULT_CONNECT, 1);
    // Cleared so that the checks below see only what the exit path posts.
    posted.clear();

    messages_.Answer(MessageAnswer::No);
    // With No queued as the answer, Escape on a menu button asks the exit question and then keeps
    // the session going.
    QTest::keyClick(Button(dialog, "programUpdateButton"),
                    Qt::Key_Escape); // Escape is the exit button
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, QString::fromUtf8("終了しますか？"));
    EXPECT_EQ(messages_.shown()[0].caption, QString::fromUtf8("終了確認"));
    EXPECT_EQ(messages_.shown()[0].buttons, ui::MessageButtons::YesNo);
    EXPECT_TRUE(posted.empty()) << "No keeps the session";
    EXPECT_TRUE(dialog.isVisible());

    messages_.Answer(MessageAnswer::Yes);
    // With Yes queued, the back button posts the disconnect, but the dialog stays up until its
    // result arrives.
    Button(dialog, "backButton")->click();
    EXPECT_EQ(posted, (std::vector<LinkRequest>{{LINK_DISCONNECT, 0, 0}}));
    ASSERT_NE(ProcessingDialog::Current(), nullptr);
    EXPECT_EQ(ProcessingDialog::Current()->text(), QString::fromUtf8("ＩＰｺｰﾄﾞﾚｽ電話機と切断中"));
    EXPECT_TRUE(dialog.isVisible()) << "waits for the logout";

    // A disconnect result with an error code still hides the dialog and leaves endFlag at 0.
    Deliver(RESULT_DISCONNECT, 0, 0xFF02); // a failed logout still ends well
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(run.endFlag, 0);
}

// Enter presses the focused button of the menu (the settings dialogs ignore it).
TEST_F(CordivoDialogsTest, EnterPressesTheFocusedMenuButton) {
    CordivoRun run = Run(1, {"10.0.0.9"});
    CordivoMainDialog dialog(run);
    dialog.show();
    Deliver(RESULT_CONNECT, 1);
    int opened = 0;
    // Runs in place of each modal dialog the menu opens. It counts update dialogs, checks that
    // Return on their cancel button leaves the result at 0, then rejects.
    ui::ModalScript modal([&](QDialog& update) {
        opened += qobject_cast<ProgramUpdateDialog*>(&update) != nullptr ? 1 : 0;
        QTest::keyClick(Button(update, "cancelButton"), Qt::Key_Return); // ignored there
        EXPECT_EQ(update.result(), 0);
        return static_cast<int>(QDialog::Rejected);
    });
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        Button(dialog, "programUpdateButton")->setFocus();
        // Keypad Enter carries KeypadModifier, as a real keypad delivers it; each of the two keys
        // opens the update dialog once, so opened reaches 2.
        QTest::keyClick(Button(dialog, "programUpdateButton"), key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(messages_.shown().empty()) << "not the exit question";
    EXPECT_TRUE(dialog.isVisible());
}

// While the program is being sent, closing the dialog's window does not end
// it: the send's result does, and only a sent program ends mode 2 well.
TEST_F(CordivoDialogsTest, UpdateDialogCannotBeClosedWhileSending) {
    struct Case {
        int mode;
        LinkResult result;
        std::vector<std::string> shown;
        bool open; // after the result
        int endFlag;
    };
    // In mode 1 a box is shown and the dialog stays open either way, with endFlag 0. In mode 2 no
    // box is shown and the dialog closes, with endFlag 1 only after a failed send.
    const Case cases[] = {
        {1, {RESULT_SEND, 1, 0}, {CordivoStrings().Text(kProgramUpdated)}, true, 0},
        {1,
         {RESULT_SEND, 0, 0xFF07},
         {LinkErrorText(CordivoStrings().Text(kProgramUpdateFailed), 0xFF07)},
         true,
         0},
        {2, {RESULT_SEND, 1, 0}, {}, false, 0},
        {2, {RESULT_SEND, 0, 0xFF07}, {}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.result.ok);
        messages_.Clear();
        CordivoRun run = Run(c.mode, {"10.0.0.9", "/work/v2.ipc", "v2.ipc"});
        ProgramUpdateDialog dialog(run);
        dialog.show();
        // Lets mode 2 post its send by itself. The other modes need a one-entry transfer list and
        // a click on an update button that no browse has enabled.
        QApplication::processEvents(); // mode 2 starts by itself
        if (c.mode != 2) {
            session.transfers = {};
            session.transfers.names[0] = "v2.ipc";
            session.transfers.count = 1;
            Button(dialog, "updateButton")->setEnabled(true);
            Button(dialog, "updateButton")->click();
        }
        ASSERT_EQ(posted.back(), (LinkRequest{LINK_SEND_FILES, kKindProgram, 0}));

        // close() returns false and the window stays up while the send is pending.
        EXPECT_FALSE(dialog.close());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(ProcessingDialog::Current(), nullptr);

        Deliver(c.result.code, c.result.ok, c.result.error);
        EXPECT_EQ(messages_.Texts(), c.shown);
        EXPECT_EQ(dialog.isVisible(), c.open);
        EXPECT_EQ(ProcessingDialog::Current(), nullptr);
        EXPECT_EQ(run.endFlag, c.endFlag);
        // Closing after the result must not change the endFlag that the result already set.
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(run.endFlag, c.endFlag);
    }
}

// Mode 2 ends well only with the program sent: a close before the send has
// even started fails the run.
TEST_F(CordivoDialogsTest, ModeTwoUpdateClosedBeforeItsSendFails) {
    CordivoRun run = Run(2, {"10.0.0.9", "/work/v2.ipc", "v2.ipc"});
    ProgramUpdateDialog dialog(run);
    dialog.show();
    // No send was ever posted, so this close alone fails the mode 2 run.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(run.endFlag, 1);
}

// Mode 2 after login: the update dialog runs by itself with the command
// line's file, then the main dialog logs out.
TEST_F(CordivoDialogsTest, ModeTwoUpdatesThenLogsOut) {
    struct Case {
        LinkResult result;
        int endFlag;
    };
    // Only a successful send leaves endFlag at 0; a failed send or a lost link sets it to 1.
    const Case cases[] = {
        {{RESULT_SEND, 1, 0}, 0},
        {{RESULT_SEND, 0, 0x0042}, 1},
        {{RESULT_LINK_LOST, 0, 0xFF04}, 1},
    };
    for (const auto& c : cases) {
        posted.clear();
        CordivoRun run = Run(2, {"10.0.0.9", "/work/new program.ipc", "IPCL_V2.ipc"});
        CordivoMainDialog dialog(run);
        dialog.show();
        bool ran = false;
        // Runs in place of the update dialog's modal loop. It checks that the automatic send took
        // the name and path from the command line, delivers the case's result through the router
        // and returns the dialog's result.
        ui::ModalScript modal([&](QDialog& opened) {
            ran = qobject_cast<ProgramUpdateDialog*>(&opened) != nullptr;
            QApplication::processEvents(); // its automatic start
            EXPECT_EQ(posted.back(), (LinkRequest{LINK_SEND_FILES, kKindProgram, 0}));
            EXPECT_EQ(session.transfers.names[0], "IPCL_V2.ipc");
            EXPECT_EQ(session.transfers.paths[0], "/work/new program.ipc");
            EXPECT_EQ(session.transfers.count, 1u);
            router.PostResult(c.result);
            QApplication::processEvents();
            return opened.result();
        });
        Deliver(RESULT_CONNECT, 1);
        // The update dialog is opened outside the connect result's handling, so it runs only once
        // events are processed.
        QApplication::processEvents(); // the job starts outside the result
        EXPECT_TRUE(ran);
        EXPECT_EQ(posted.back(), (LinkRequest{LINK_DISCONNECT, 0, 0}));
        EXPECT_EQ(run.endFlag, c.endFlag);
        EXPECT_TRUE(messages_.shown().empty()) << "no box in the automatic modes";
        // Once the update dialog ends, results are routed to the main dialog again, so that it
        // receives the logout result.
        EXPECT_EQ(router.CurrentResultWindow(), &dialog);
    }
}

// The file's name goes to the handset and must be a program file's name in
// CP932; the folder it lies in may have any name.
TEST_F(CordivoDialogsTest, UpdateDialogChoosesOnlyProgramFiles) {
    // A non-ASCII folder name shows that only the file's own name must be a program file name that
    // CP932 can hold.
    test::TempDir folder{"café"};
    for (const char* name : {"v2.IPC", "v2.ipc", "vé.ipc"}) {
        std::ofstream(folder.path() / name) << "program";
    }
    CordivoRun run = Run(1, {"10.0.0.9"});
    ProgramUpdateDialog dialog(run);
    dialog.show();
    auto* update = Button(dialog, "updateButton");
    auto* shownName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_FALSE(update->isEnabled());

    QString choice;
    // Stands in for the file chooser: it selects whatever choice holds and accepts.
    ui::ModalScript modal([&](QDialog& opened) {
        auto& chooser = dynamic_cast<QFileDialog&>(opened);
        chooser.selectFile(choice);
        return static_cast<int>(QDialog::Accepted);
    });
    // Upper case, and a name that CP932 cannot hold (it would be sent with "?").
    for (const char* refused : {"v2.IPC", "vé.ipc"}) {
        messages_.Clear();
        // Each refused choice shows the not-a-program-file box, leaves update disabled and leaves
        // the shown name empty.
        choice = ToQString(folder.path() / refused);
        Button(dialog, "browseButton")->click();
        EXPECT_EQ(messages_.Texts(),
                  std::vector<std::string>{CordivoStrings().Text(kNotAProgramFile)})
            << refused;
        EXPECT_FALSE(update->isEnabled());
        EXPECT_TRUE(shownName->text().isEmpty());
    }

    choice = ToQString(folder.path() / "v2.ipc");
    Button(dialog, "browseButton")->click();
    EXPECT_TRUE(update->isEnabled());
    EXPECT_EQ(shownName->text(), QStringLiteral("v2.ipc"));
    // An accepted choice fills transfer entry 0 with the bare name and the full path.
    EXPECT_EQ(session.transfers.names[0], "v2.ipc");
    EXPECT_EQ(session.transfers.paths[0], folder.path() / "v2.ipc");

    // A failed update leaves the dialog open with the file chosen.
    messages_.Clear();
    update->click();
    EXPECT_EQ(posted.back(), (LinkRequest{LINK_SEND_FILES, kKindProgram, 0}));
    // A failed send shows the error box but keeps the dialog open with update still enabled and
    // endFlag 0, so the user can retry.
    Deliver(RESULT_SEND, 0, 0xFF07);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{LinkErrorText(
                                     CordivoStrings().Text(kProgramUpdateFailed), 0xFF07)});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(update->isEnabled());
    EXPECT_EQ(run.endFlag, 0);

    messages_.Clear();
    update->click();
    // The retry with the same chosen file succeeds, shows the updated box and leaves the dialog
    // open.
    Deliver(RESULT_SEND, 1);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{CordivoStrings().Text(kProgramUpdated)});
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
} // namespace kit
