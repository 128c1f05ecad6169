// The settings-dialog exchange, offscreen, on a small dialog built on it:
// the link thread is replaced by a list of posted requests, results arrive
// through the real result router.

#include "common/platform/atomic_file.h"
#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/dialogs/settings_dialog.h"
#include "cordivo/forms/cordivo_strings.h"
#include "fake_link.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kit {
namespace {

// Shows whether its data file could be read; "更新" passes when told to.
class ProbeDialog : public SettingsDialog {
public:
    // Configures the template for the mail file in the data folder with transfer kind 4 and the
    // fetch and update texts; FinishTemplate runs only after both buttons exist and are connected.
    explicit ProbeDialog(CordivoRun& run)
        : SettingsDialog(run, {{DataFile::Mail},
                               ExchangeFolder::Data,
                               4,
                               "メール設定データ取得中",
                               "メール設定データ更新中"}) {
        auto* layout = new QVBoxLayout(this);
        update = new QPushButton(QString::fromUtf8("更新"), this);
        cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
        layout->addWidget(update);
        layout->addWidget(cancel);
        // Update goes through StoreForUpdate and, when it passes, resets the transfer list and
        // posts the send.
        connect(update, &QPushButton::clicked, this, &SettingsDialog::Update);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        FinishTemplate();
    }

    QPushButton* update;
    QPushButton* cancel;
    int shown = 0;
    bool storePasses = true;

protected:
    // Counts its calls and succeeds only if the fetched mail file can be read whole; when the file
    // is missing, the "file unreadable" case expects the fetch to be reported failed with 0xFF06.
    bool ShowFetchedData() override {
        ++shown;
        return ReadWholeFile(ToPath(ToQString(exchange().PathOf(DataFile::Mail)))).has_value();
    }
    // Lets a test refuse an update the way a failed field check would.
    bool StoreForUpdate() override { return storePasses; }
};

class SettingsDialogTest : public ::testing::Test, protected test::FakeLink {
protected:
    // Closes any processing box a test left open, so the next test starts with Current() null.
    void TearDown() override { ProcessingDialog::Close(); }

    // Opens the dialog and lets it start its fetch.
    std::unique_ptr<ProbeDialog> Open() {
        auto dialog = std::make_unique<ProbeDialog>(run);
        dialog->show();
        // Delivers the start event the constructor posted, which sends the fetch request.
        QApplication::processEvents();
        return dialog;
    }
    // What the link leaves after a good fetch.
    void Fetched() { dir.Write("DATA/dat_mail_0123456789AB.ini", "[Mail]\r\nversion=1\r\n"); }
    // Returns an empty string when no box is open, so a comparison fails instead of dereferencing
    // null.
    static QString ProcessingText() {
        return ProcessingDialog::Current() ? ProcessingDialog::Current()->text() : QString();
    }

    ui::MessageScript messages_;
};

TEST_F(SettingsDialogTest, OpensFetchingThenShowsTheData) {
    auto dialog = std::make_unique<ProbeDialog>(run);
    // Construction alone makes the dialog the router's result window, fills a one-file transfer
    // list and creates DATA.
    EXPECT_EQ(router.CurrentResultWindow(), dialog.get());
    EXPECT_EQ(session.transfers.count, 1u);
    EXPECT_EQ(session.transfers.names[0], "dat_mail_0123456789AB.ini");
    EXPECT_EQ(session.transfers.paths[0], dir.path() / "DATA" / "dat_mail_0123456789AB.ini");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "DATA"));
    EXPECT_TRUE(posted.empty()) << "the fetch starts from the posted start event";

    dialog->show();
    QApplication::processEvents();
    // After show and one round of events there is exactly one receive request, with kind 4.
    EXPECT_EQ(posted, (std::vector<LinkRequest>{{LINK_RECEIVE_FILES, 4, 0}}));
    EXPECT_EQ(ProcessingText(), QString::fromUtf8("メール設定データ取得中"));
    EXPECT_FALSE(dialog->isEnabled());
    // Closing is refused while the fetch runs.
    dialog->close();
    EXPECT_TRUE(dialog->isVisible()) << "no close while the fetch runs";

    Fetched();
    // A good result closes the box, calls ShowFetchedData once and re-enables the dialog without
    // any message.
    Deliver(RESULT_RECEIVE, 1);
    EXPECT_EQ(ProcessingDialog::Current(), nullptr);
    EXPECT_EQ(dialog->shown, 1);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(SettingsDialogTest, AFailedFetchClosesWithItsCode) {
    struct Case {
        const char* what;
        std::string identifier;
        bool fileArrives;
        LinkResult result;
        std::uint32_t shownCode;
    };
    // The last case leaves result default so code is 0: "../../etc" yields no file name, no fetch
    // is posted and the dialog fails at once with 0xFF0B.
    const Case cases[] = {
        {"link failure", "0123456789AB", true, {RESULT_RECEIVE, 0, 0xFF02}, 0xFF02},
        {"handset's code", "0123456789AB", true, {RESULT_RECEIVE, 0, 0x0017}, 0x0017},
        {"file unreadable", "0123456789AB", false, {RESULT_RECEIVE, 1, 0}, 0xFF06},
        {"identifier names no file", "../../etc", true, {}, 0xFF0B},
    };
    for (const auto& c : cases) {
        messages_.Clear();
        posted.clear();
        // DATA is removed for each case, so whether the file exists depends only on fileArrives.
        session.handsetIdentifier = c.identifier;
        std::filesystem::remove_all(dir.path() / "DATA");
        auto dialog = Open();
        // A zero code means this case delivers no result.
        if (c.result.code != 0) {
            if (c.fileArrives) {
                Fetched();
            }
            Deliver(c.result.code, c.result.ok, c.result.error);
        } else {
            EXPECT_TRUE(posted.empty()) << c.what;
        }
        // Every case shows the fetch failure with its code and closes the dialog without ending
        // the run.
        EXPECT_EQ(messages_.Texts(), std::vector<std::string>{LinkErrorText(
                                         Sjis("データの取得に失敗しました"), c.shownCode)})
            << c.what;
        EXPECT_FALSE(dialog->isVisible()) << c.what;
        EXPECT_EQ(ProcessingDialog::Current(), nullptr) << c.what;
        EXPECT_EQ(run.endFlag, 0) << c.what;
    }
}

TEST_F(SettingsDialogTest, AFailedSendKeepsTheDialog) {
    auto dialog = Open();
    Fetched();
    Deliver(RESULT_RECEIVE, 1);
    posted.clear();

    dialog->storePasses = false; // a check failed: nothing is sent
    dialog->update->click();
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(dialog->isEnabled());

    dialog->storePasses = true;
    session.transfers.count = 4; // left over from somewhere else
    dialog->update->click();
    // Update rebuilds the list, so the leftover count of 4 drops back to the single mail file.
    EXPECT_EQ(posted, (std::vector<LinkRequest>{{LINK_SEND_FILES, 4, 0}}));
    EXPECT_EQ(session.transfers.count, 1u);
    EXPECT_EQ(ProcessingText(), QString::fromUtf8("メール設定データ更新中"));
    EXPECT_FALSE(dialog->isEnabled());
    // Both the cancel button and close are ignored while the send runs.
    dialog->cancel->click();
    dialog->close();
    EXPECT_TRUE(dialog->isVisible()) << "no close while the send runs";

    Deliver(RESULT_SEND, 0, 0xFF07);
    EXPECT_EQ(messages_.Texts(),
              std::vector<std::string>{LinkErrorText(Sjis("データの更新に失敗しました"), 0xFF07)});
    // A failed send shows the Stop icon and keeps the dialog open and enabled for another try.
    EXPECT_EQ(messages_.shown()[0].icon, ui::MessageIcon::Stop);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(ProcessingDialog::Current(), nullptr);

    messages_.Clear();
    // The retry succeeds with the Information icon and the dialog stays open.
    dialog->update->click();
    Deliver(RESULT_SEND, 1);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{Sjis("データの更新に成功しました")});
    EXPECT_EQ(messages_.shown()[0].icon, ui::MessageIcon::Information);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(run.endFlag, 0);
}

TEST_F(SettingsDialogTest, ALostLinkEndsTheRun) {
    for (const bool whileSending : {false, true}) {
        messages_.Clear();
        // The fixture's run is shared across iterations, so endFlag is reset before each one.
        run.endFlag = 0;
        auto dialog = Open();
        if (whileSending) {
            Fetched();
            Deliver(RESULT_RECEIVE, 1);
            dialog->update->click();
        }
        Deliver(RESULT_LINK_LOST, 0, 0xFF04);
        EXPECT_EQ(messages_.Texts(),
                  std::vector<std::string>{CordivoStrings().Text(kHandsetDisconnected)});
        EXPECT_EQ(run.endFlag, 1);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(ProcessingDialog::Current(), nullptr);
    }
}

TEST_F(SettingsDialogTest, EnterAndEscapeDoNothingAndCancelSendsNothing) {
    auto dialog = Open();
    Fetched();
    Deliver(RESULT_RECEIVE, 1);
    posted.clear();

    dialog->update->setFocus();
    // A plain QDialog rejects on Escape and presses its default button on Return; here neither key
    // closes the dialog or posts anything.
    QTest::keyClick(dialog->update, Qt::Key_Escape);
    QTest::keyClick(dialog->cancel, Qt::Key_Escape);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    QTest::keyClick(dialog.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(posted.empty());

    // Only the cancel button closes the dialog, and it sends nothing and shows no box.
    dialog->cancel->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(messages_.shown().empty());
}

} // namespace
} // namespace kit
