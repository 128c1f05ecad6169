/*
 * Drives the connection-diagram page through a fake host. A click on the search button posts a
 * diagram request for band 1; the test delivers that result, the page then posts band 2, and only
 * the second result closes progress and shows the text. The Band helper encodes each result's text
 * with kit::Sjis the way a worker reply would arrive. Run replays a whole successful search, so
 * later steps start from a diagram already on screen. The tests cover how failures and cancels
 * treat the old text, copying only through CopyDiagram, and the picture-saving button.
 */
#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "skyvane/drawing/svg_picture.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/cnnt_view.h"
#include "tests/gui/skyvane_pages/fake_host.h"
#include "tests/support/temp_dir.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

using test::FakeHost;
using test::Result;

// Heading the page puts before the diagrams on success. The expected text in the first test is
// this, then each band's heading and text, with every CRLF turned into LF.
const char* const kExplanation =
    "＜説明＞\n"
    "<主装置名>\n"
    "    +--<IPｱﾄﾞﾚｽ>-<MACｱﾄﾞﾚｽ>-<ｼｽﾃﾑ名>-<無線ｱｸｾｽﾎﾟｲﾝﾄ>\n"
    "        +--<IPｱﾄﾞﾚｽ>-<MACｱﾄﾞﾚｽ>-<ｼｽﾃﾑ名>-<無線ｽﾃｰｼｮﾝ>\n"
    "            +--<***.***.***.***>-<MACｱﾄﾞﾚｽ>-<無線ｽﾃｰｼｮﾝ配下の端末>\n"
    "        +--<IPｱﾄﾞﾚｽ>-<MACｱﾄﾞﾚｽ>-<ｼｽﾃﾑ名>-<IPｺｰﾄﾞﾚｽ電話機>\n"
    "        +--<***.***.***.***>-<MACｱﾄﾞﾚｽ>-<無線LANｶｰﾄﾞ等>\n"
    "\n";

// Shows the page so that focus and key events reach its widgets. edit is the read-only text area
// the diagram lands in.
class CnntViewTest : public ::testing::Test {
protected:
    CnntViewTest() : view(host) {
        view.show();
        edit = view.findChild<QPlainTextEdit*>(QStringLiteral("diagramEdit"));
    }
    // Clicks the real button so the page runs its own slot, which opens progress and posts band 1.
    void Search() {
        QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("searchButton")),
                          Qt::LeftButton);
    }
    // The test writes text as UTF-8 and kit::Sjis encodes it, so a match against a QString shows
    // that the page decoded it back. A message of 0 means no failure message.
    void Band(bool ok, std::string text, int message = 0) {
        auto result = Result(code::kStartDiagram, ok, message);
        result->text = kit::Sjis(text);
        view.Deliver(std::move(result));
    }
    // at() throws if fewer requests were posted, and std::get throws if the request is not a
    // DiagramRequest, so a wrong post fails the test loudly.
    int PostedBand(std::size_t i) const {
        EXPECT_EQ(host.posted.at(i)->code, code::kStartDiagram);
        return std::get<DiagramRequest>(host.posted.at(i)->request).band;
    }
    // A whole successful run.
    void Run(std::string a, std::string bg) {
        // Clearing first makes PostedBand(0) and PostedBand(1) refer to this run's two requests
        // only.
        host.posted.clear();
        Search();
        Band(true, std::move(a));
        Band(true, std::move(bg));
    }

    FakeHost host;
    CCnntView view;
    QPlainTextEdit* edit = nullptr;
    kit::ui::MessageScript messages;
};

TEST_F(CnntViewTest, BothBandsInOneRunThenTheWholeText) {
    Search();
    EXPECT_EQ(host.progress, SkyvaneStrings().Text(msg::kCollectingConnections));
    ASSERT_EQ(host.posted.size(), 1U);
    EXPECT_EQ(PostedBand(0), 1);
    Band(true, "<MU01>\r\n    +----<10.0.0.1>-<0080451200a1>-<AP>-<無線ｱｸｾｽﾎﾟｲﾝﾄ>\r\n");
    ASSERT_EQ(host.posted.size(), 2U);
    EXPECT_EQ(PostedBand(1), 2);
    EXPECT_TRUE(host.progress) << "the progress dialog stays open for the second band";
    // After one band nothing has been written yet, so a run that stops halfway cannot leave half a
    // diagram.
    EXPECT_TRUE(edit->toPlainText().isEmpty());
    // A band without an access point still replies with ok true; its text is shown as that band's
    // diagram.
    Band(true, "無線ｱｸｾｽﾎﾟｲﾝﾄが見当たりません。");
    EXPECT_FALSE(host.progress);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(edit->toPlainText(),
              QString::fromUtf8(kExplanation) +
                  QString::fromUtf8("＜接続図(802.11a)＞\n<MU01>\n"
                                    "    +----<10.0.0.1>-<0080451200a1>-<AP>-<無線ｱｸｾｽﾎﾟｲﾝﾄ>\n"
                                    "\n＜接続図(802.11bg)＞\n無線ｱｸｾｽﾎﾟｲﾝﾄが見当たりません。"));
    EXPECT_EQ(view.focusWidget(), edit);
}

TEST_F(CnntViewTest, FailureEmptiesTheTextButACancelKeepsIt) {
    // bands lists the replies in delivery order. A cancel in band a needs only one entry, because
    // the page posts no second band after it.
    struct Case {
        const char* name;
        std::vector<int> bands; // each band's failure message, 0 for its diagram
        int message;
        bool kept;
    };
    const Case cases[] = {
        {"no access point in either band",
         {msg::kCheckConnection, msg::kCheckConnection},
         msg::kCheckConnection,
         false},
        {"network failure in band b/g", {0, msg::kNetworkFailed}, msg::kNetworkFailed, false},
        {"cancel in band a", {msg::kCancelled}, msg::kCancelled, true},
        {"cancel in band b/g", {0, msg::kCancelled}, msg::kCancelled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a shown diagram, so kept text and emptied text can be told apart.
        Run("A-TEXT\r\n", "BG-TEXT\r\n");
        const QString before = edit->toPlainText();
        messages.Clear();
        Search();
        for (const int message : c.bands) {
            if (message == 0)
                Band(true, "NEW-A\r\n");
            else
                Band(false, "", message);
        }
        EXPECT_FALSE(host.progress);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{SkyvaneStrings().Text(c.message)});
        // A failure empties the text; a cancel leaves the text from before this search.
        EXPECT_EQ(edit->toPlainText(), c.kept ? before : QString());
    }
}

TEST_F(CnntViewTest, CopiedOnlyThroughTheCopyCommand) {
    Run("A-TEXT\r\n", "BG-TEXT\r\n");
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    edit->selectAll();
    // Copy, cut, paste and undo on the selected read-only text must leave the clipboard as it was.
    for (const auto key : {Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_Z})
        QTest::keyClick(edit, key, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(edit->isReadOnly());

    // CopyDiagram copies the whole text, with LF line ends, as the endsWith check below shows.
    view.CopyDiagram();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), edit->toPlainText());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("BG-TEXT\n")));

    // An empty diagram leaves the clipboard alone.
    Search();
    // Both bands fail, so the diagram is emptied, as in the previous test.
    Band(false, "", msg::kCheckConnection);
    Band(false, "", msg::kCheckConnection);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    view.CopyDiagram();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// "図を保存" is open while a diagram is shown; a name without an extension
// gets the chosen file type's.
TEST_F(CnntViewTest, SavesThePictureOfTheShownDiagram) {
    auto* save = view.findChild<QPushButton*>(QStringLiteral("savePicture"));
    ASSERT_TRUE(save);
    // The button's accessible name must match its visible label.
    EXPECT_EQ(save->accessibleName(), save->text());
    // The button is disabled until a diagram is shown.
    EXPECT_FALSE(save->isEnabled());
    Run("<MU01>\r\n", "<MU02>\r\n");
    ASSERT_TRUE(save->isEnabled());
    const kit::test::TempDir dir;
    // Answers the file dialog the button opens, in place of a user.
    kit::ui::ModalScript modal([&](QDialog& opened) {
        auto& chooser = dynamic_cast<QFileDialog&>(opened);
        EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptSave);
        // Chooses SVG where CanWriteSvg reports support, else PDF; the existence check below uses
        // the same test for its extension.
        chooser.selectNameFilter(CanWriteSvg() ? QStringLiteral("SVG 画像 (*.svg)")
                                               : QStringLiteral("PDF 文書 (*.pdf)"));
        // Given without an extension, so the page must add the one from the chosen filter.
        chooser.selectFile(kit::ToQString(dir.path() / "site"));
        return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / (CanWriteSvg() ? "site.svg" : "site.pdf")));
    EXPECT_TRUE(messages.shown().empty());

    Search();
    // A failed search empties the diagram, and with it the button goes back to disabled.
    Band(false, "", msg::kNetworkFailed);
    EXPECT_FALSE(save->isEnabled());
}

} // namespace
} // namespace skyvane
