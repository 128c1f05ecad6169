// Qt's own texts in Japanese under the system locale C (set by CTest): the
// standard buttons of the kit's message boxes and the file dialog that the
// program update dialog opens.

#include "common/ui/japanese_qt_texts.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/dialogs/program_update_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace kit {
namespace {

using ui::MessageAnswer;
using ui::MessageButtons;

class JapaneseQtTextsTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests. It requires the C system locale, so any Japanese text
    // seen below can only come from the translations that UseJapaneseQtTexts loads, and it
    // requires that load to succeed.
    static void SetUpTestSuite() {
        ASSERT_EQ(QLocale::system().name(), QStringLiteral("C"));
        ASSERT_TRUE(ui::UseJapaneseQtTexts()) << "qt6-translations-l10n is part of the set-up";
    }
    // Builds a run wired to the fixture's session and router, so both must outlive any dialog made
    // from it. Its post callback drops every request, so nothing reaches a link.
    CordivoRun Run() {
        CordivoRun run;
        run.commandLine = ParseCordivoCommandLine({u"1", u"10.0.0.9"});
        run.session = &session_;
        run.router = &router_;
        run.post = [](const LinkRequest&) {};
        return run;
    }
    // The texts of a box's buttons as "first|second", in UTF-8.
    static std::string Labels(const ui::ShownMessage& box) {
        // For example, the buttons "OK" and "キャンセル" give "OK|キャンセル"; the tests compare this string
        // with UTF-8 literals.
        return box.buttonTexts.join(u'|').toStdString();
    }
    // Finds a push button by its object name and returns null when no child has that name.
    static QPushButton* Button(QWidget& dialog, const char* id) {
        return dialog.findChild<QPushButton*>(QString::fromUtf8(id));
    }

    LinkSession session_{"/tmp/", {}, {}, {}};
    LinkResultRouter router_;
    // Records each message box the code shows and answers it. The tests read the shown boxes from
    // it and queue their answers on it.
    ui::MessageScript messages_;
};

// After a connect result reaches the menu, Escape on one of its buttons asks the exit question;
// exactly one Yes/No box must appear, with Qt's Japanese labels.
TEST_F(JapaneseQtTextsTest, ExitQuestionAnswersWithJapaneseButtons) {
    CordivoRun run = Run();
    CordivoMainDialog dialog(run);
    dialog.show();
    // The result is only posted, so processEvents is needed for the dialog to handle it before the
    // key press.
    router_.PostResult({RESULT_CONNECT, 1, 0});
    QApplication::processEvents();

    // Queued before the key press, so the box that the key opens is answered at once and nothing
    // blocks.
    messages_.Answer(MessageAnswer::No);
    QTest::keyClick(Button(dialog, "programUpdateButton"), Qt::Key_Escape);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(Labels(messages_.shown()[0]), "はい(&Y)|いいえ(&N)");
}

TEST_F(JapaneseQtTextsTest, EveryBoxKindReadsAsOnJapaneseWindows) {
    // Each button set paired with its expected joined labels; only the Yes/No labels carry
    // accelerators.
    const std::pair<MessageButtons, std::string> cases[] = {
        {MessageButtons::Ok, "OK"},
        {MessageButtons::OkCancel, "OK|キャンセル"},
        {MessageButtons::YesNo, "はい(&Y)|いいえ(&N)"},
    };
    for (const auto& [buttons, labels] : cases) {
        // Cleared on each pass, so shown() holds just this pass's box and index 0 is always it.
        messages_.Clear();
        ui::ShowMessage(nullptr, {QStringLiteral("?"), ui::MessageIcon::Question, buttons, {}});
        ASSERT_EQ(messages_.shown().size(), 1u);
        EXPECT_EQ(Labels(messages_.shown()[0]), labels);
    }
}

TEST_F(JapaneseQtTextsTest, ProgramFileChooserSpeaksJapanese) {
    CordivoRun run = Run();
    ProgramUpdateDialog dialog(run);
    dialog.show();
    std::string accept;
    std::string lookIn;
    // The chooser opened by the browse button comes here instead of blocking. The handler copies
    // the Open button text and the look-in label, then rejects the dialog so no file is chosen.
    ui::ModalScript modal([&](QDialog& opened) {
        auto& chooser = dynamic_cast<QFileDialog&>(opened);
        auto* buttons = chooser.findChild<QDialogButtonBox*>();
        // When either child is missing, accept stays empty and the check below fails instead of
        // crashing.
        if (buttons != nullptr && buttons->button(QDialogButtonBox::Open) != nullptr) {
            accept = buttons->button(QDialogButtonBox::Open)->text().toStdString();
        }
        if (auto* label = chooser.findChild<QLabel*>(QStringLiteral("lookInLabel"))) {
            lookIn = label->text().toStdString();
        }
        return static_cast<int>(QDialog::Rejected);
    });
    Button(dialog, "browseButton")->click();
    EXPECT_EQ(accept, "開く(&O)");
    EXPECT_EQ(lookIn, "アドレス:");
}

// Without the translations the programs start all the same, and say why
// Qt's texts stay English.
TEST(JapaneseQtTextsMissingTest, ProgramStartsAndSaysSo) {
    // Static because the message handler must be a lambda without captures to convert to a
    // QtMessageHandler; it is cleared in case the test runs more than once.
    static QString said;
    said.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { said += text; });
    const bool loaded = ui::UseJapaneseQtTexts(QStringLiteral("/nonexistent/translations"));
    // The previous handler is restored right after the call, so only messages from the load
    // attempt are collected.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(loaded);
    // The warning must name the folder it searched; streaming `said` shows what was logged when
    // the check fails.
    EXPECT_TRUE(said.contains(QStringLiteral("/nonexistent/translations"))) << said.toStdString();
}

} // namespace
} // namespace kit
