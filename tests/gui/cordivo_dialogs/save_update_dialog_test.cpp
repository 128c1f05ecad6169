// Cordivo's save and update dialog, offscreen, with the link thread replaced
// by a list of posted requests; the test stands in for the link by writing the
// files a fetch would bring and delivering the results through the router.

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/dialogs/save_update_dialog.h"
#include "cordivo/forms/cordivo_strings.h"
#include "fake_link.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;
using test::Button;

// Identifier the fake link reports for the connected handset; every name the save fetches ends
// with it, for example dat_sys_0123456789AB.ini, and the save folder is IPCL followed by it.
constexpr const char* kHandsetId = "0123456789AB";
// Identifier of another handset whose saved folder SavedFolder builds, so the names in the
// update's send list carry it while the merged files on disk carry kHandsetId.
constexpr const char* kSourceId = "00A0DE012345";

// Reads in binary mode so CR LF pairs compare exactly as written; a file that cannot be opened
// leaves the stream failed, which gives an empty iterator range and an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the bytes as they stand (no CR before LF on Windows).
void WriteFile(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the caller's next step reads or delivers it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The tests use dir, session, posted, Deliver and StartedWith without declaring them, so FakeLink
// provides them; each test builds its own CordivoRun and dialog on top.
class SaveUpdateDialogTest : public ::testing::Test, protected test::FakeLink {
protected:
    // "ユーザー" in UTF-8 is also CP932 text for another folder: a path that
    // went through CP932 would land beside the kit.
    SaveUpdateDialogTest() : FakeLink(kHandsetId, "ユーザー") {}

    CordivoRun Run(int mode, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments{std::to_string(mode), "10.0.0.9"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return StartedWith(arguments);
    }
    // Copies only the first count names, so entries left past count by an earlier transfer never
    // take part in a comparison.
    std::vector<std::string> Names() const {
        const TransferList& list = session.transfers;
        return {list.names.begin(), list.names.begin() + static_cast<long>(list.count)};
    }

    // A folder saved from another handset, with two melodies.
    fs::path SavedFolder() const {
        // The folder name follows the same IPCL-plus-identifier pattern the save test expects for
        // the connected handset's own folder.
        const fs::path folder = dir.path() / (std::string("IPCL") + kSourceId);
        fs::create_directories(folder);
        // These three files only hold a placeholder; OnlyACheckedFolderOffersTheUpdate removes the
        // dat_sys_ one to make the same folder fail the check.
        for (const char* stem : {"dat_ipcl_", "dat_sys_", "dat_tel_"}) {
            WriteFile(folder / (stem + std::string(kSourceId) + ".ini"), "saved");
        }
        // Mail and wireless carry real sections because the update merges them:
        // UpdateFetchesMergesAndSends expects POPServer from this file and UserName from the
        // handset's own file.
        WriteFile(folder / ("dat_mail_" + std::string(kSourceId) + ".ini"),
                  "[Mail]\r\nPOPServer=saved.example\r\nUserName=saved-user\r\n");
        WriteFile(folder / ("dat_wireless_" + std::string(kSourceId) + ".ini"),
                  "[Wireless]\r\nwireless.DatRate=5\r\nwireless[0].ssid=saved-ssid\r\n");
        // Two melodies with different extensions; both show up in the update's send list right
        // after the five data files.
        WriteFile(folder / "ring.mid", "melody");
        WriteFile(folder / "tone.midi", "melody");
        return folder;
    }
    // What the link's fetch of phase 1 leaves in the data folder.
    void FetchedOwnFiles(const std::string& mail) const {
        // The update test's fetch paths point into session.folders.dataFolder, and these files are
        // written under DATA so that the merge finds them there.
        const fs::path data = dir.path() / "DATA";
        // The handset's own wireless file: the merge keeps its SSID and takes the saved DatRate,
        // so 1 becomes 5.
        WriteFile(data / (std::string("dat_wireless_") + kHandsetId + ".ini"),
                  "[Wireless]\r\nwireless.DatRate=1\r\nwireless[0].ssid=own-ssid\r\n");
        // The caller picks the mail text, so failure cases can pass a file without a [Mail] line,
        // or an empty string that the caller then turns into a missing file.
        WriteFile(data / (std::string("dat_mail_") + kHandsetId + ".ini"), mail);
    }
    // Chooses `folder` in the folder browser.
    void ChooseFolder(SaveUpdateDialog& dialog, const fs::path& folder) {
        // The lambda answers the next modal dialog in place of a user: it checks the browser's
        // title and directory mode, selects the folder and returns Accepted as the result of exec.
        ui::ModalScript modal([&](QDialog& opened) {
            auto& chooser = dynamic_cast<QFileDialog&>(opened);
            EXPECT_EQ(
                chooser.windowTitle(),
                QString::fromUtf8("ＩＰコードレス電話機のデータ保存フォルダを指定して下さい"));
            EXPECT_EQ(chooser.fileMode(), QFileDialog::Directory);
            chooser.selectFile(ToQString(folder));
            return static_cast<int>(QDialog::Accepted);
        });
        // The browser opens modally from this click and the script runs inside it, so when click
        // returns the dialog has already checked the chosen folder.
        Button(dialog, "browseButton")->click();
    }

    // Records the message boxes the dialog would show, without showing them; tests compare Texts()
    // and clear it between steps.
    ui::MessageScript messages_;
};

// An earlier save with an old dat_sys file is set up first, so the test can show that a new save
// is built apart from it and replaces it only on success.
TEST_F(SaveUpdateDialogTest, SaveFetchesTheFiveFilesIntoTheHandsetFolder) {
    const fs::path handsetFolder = dir.path() / "IPCL0123456789AB";
    fs::create_directories(handsetFolder);
    WriteFile(handsetFolder / "dat_sys_0123456789AB.ini", "earlier save");

    // In mode 1 the dialog waits for the save button, unlike the automatic modes, which start by
    // themselves.
    CordivoRun run = Run(1);
    SaveUpdateDialog dialog(run);
    dialog.show();
    Button(dialog, "saveButton")->click();
    // A single receive request covers all five files; the names and target paths travel in
    // session.transfers rather than in the request.
    EXPECT_EQ(posted, (std::vector<LinkRequest>{{LINK_RECEIVE_FILES, kKindHandsetData, 0}}));
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"dat_wireless_0123456789AB.ini",
                                        "dat_mail_0123456789AB.ini", "dat_ipcl_0123456789AB.ini",
                                        "dat_sys_0123456789AB.ini", "dat_tel_0123456789AB.ini"}));
    // The new save is fetched beside the earlier one, its melodies too.
    const fs::path building = dir.path() / "IPCL0123456789AB.partial";
    // Index 3 is dat_sys in the name order above; its path lies in the .partial folder, so the
    // earlier file of the same name is not touched during the fetch.
    EXPECT_EQ(session.transfers.paths[3], building / "dat_sys_0123456789AB.ini");
    EXPECT_EQ(session.transfers.saveFolder, building);
    ASSERT_NE(ProcessingDialog::Current(), nullptr);
    EXPECT_EQ(ProcessingDialog::Current()->text(), QString::fromUtf8("設定内容保存中"));
    EXPECT_FALSE(dialog.isEnabled()) << "nothing else while the transfer runs";

    // A failed fetch leaves the earlier save as it was.
    WriteFile(session.transfers.paths[0], "part of the new save");
    EXPECT_EQ(ReadFile(handsetFolder / "dat_sys_0123456789AB.ini"), "earlier save");
    // A failed receive with code 0xFF07; the expected text joins the fixed failure message with
    // that code through LinkErrorText.
    Deliver(RESULT_RECEIVE, 0, 0xFF07);
    EXPECT_EQ(messages_.Texts(),
              std::vector<std::string>{LinkErrorText(Sjis("データの取得に失敗しました"), 0xFF07)});
    EXPECT_EQ(ProcessingDialog::Current(), nullptr);
    EXPECT_TRUE(dialog.isEnabled());
    // After the failure the .partial folder is gone and nothing from it has reached the handset
    // folder.
    EXPECT_FALSE(fs::exists(building));
    EXPECT_FALSE(fs::exists(handsetFolder / "dat_wireless_0123456789AB.ini"));
    EXPECT_EQ(ReadFile(handsetFolder / "dat_sys_0123456789AB.ini"), "earlier save");

    messages_.Clear();
    Button(dialog, "saveButton")->click();
    // The second click rebuilds session.transfers, so paths[0] again names the wireless file in a
    // fresh .partial folder.
    WriteFile(session.transfers.paths[0], "the new save");
    Deliver(RESULT_RECEIVE, 1);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{Sjis("データの取得に成功しました")});
    EXPECT_EQ(messages_.shown()[0].icon, ui::MessageIcon::Information);
    // Only the wireless file was written, yet dat_sys from the earlier save is gone: the finished
    // .partial folder took the place of the handset folder as a whole.
    EXPECT_TRUE(fs::exists(handsetFolder / "dat_wireless_0123456789AB.ini"));
    EXPECT_FALSE(fs::exists(handsetFolder / "dat_sys_0123456789AB.ini"))
        << "the new save replaces the earlier one as a whole";
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    // A save in mode 1 leaves the run going; only a lost link or a failed automatic job sets
    // endFlag, as the later tests show.
    EXPECT_EQ(run.endFlag, 0);
}

TEST_F(SaveUpdateDialogTest, OnlyACheckedFolderOffersTheUpdate) {
    const fs::path saved = SavedFolder();
    CordivoRun run = Run(0);
    SaveUpdateDialog dialog(run);
    dialog.show();
    // The edit that shows the chosen folder; it is read after each choice.
    auto* shown = dialog.findChild<QLineEdit*>(QStringLiteral("folderEdit"));
    EXPECT_FALSE(Button(dialog, "updateButton")->isEnabled());

    ChooseFolder(dialog, saved);
    EXPECT_TRUE(messages_.shown().empty());
    // saved / "" appends an empty element, so the expected text ends with a separator, converted
    // to the platform's native form.
    EXPECT_EQ(shown->text(), QDir::toNativeSeparators(ToQString(saved / "")));
    EXPECT_TRUE(Button(dialog, "updateButton")->isEnabled());

    // Removing one required file makes the same folder fail: a message, an emptied edit, a
    // disabled update button and no request posted.
    fs::remove(saved / (std::string("dat_sys_") + kSourceId + ".ini"));
    ChooseFolder(dialog, saved);
    EXPECT_EQ(messages_.Texts(),
              std::vector<std::string>{
                  Sjis("指定したフォルダにはネットワーク設定データファイルがありません")});
    EXPECT_TRUE(shown->text().isEmpty());
    EXPECT_FALSE(Button(dialog, "updateButton")->isEnabled());
    EXPECT_TRUE(posted.empty());
}

TEST_F(SaveUpdateDialogTest, UpdateFetchesMergesAndSends) {
    const fs::path saved = SavedFolder();
    CordivoRun run = Run(1);
    SaveUpdateDialog dialog(run);
    dialog.show();
    ChooseFolder(dialog, saved);
    Button(dialog, "updateButton")->click();
    // The update first fetches only the connected handset's own wireless and mail files, so that
    // the saved values can be merged into them.
    EXPECT_EQ(posted, (std::vector<LinkRequest>{{LINK_RECEIVE_FILES, 1, 0}}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"dat_wireless_0123456789AB.ini",
                                                 "dat_mail_0123456789AB.ini"}));
    EXPECT_EQ(session.transfers.paths[1], session.folders.dataFolder / "dat_mail_0123456789AB.ini");
    ASSERT_NE(ProcessingDialog::Current(), nullptr);
    EXPECT_EQ(ProcessingDialog::Current()->text(), QString::fromUtf8("設定内容更新中"));

    // QPointer turns null if the box is deleted, which proves the same box object lives on from
    // the fetch into the send.
    const QPointer<ProcessingDialog> box = ProcessingDialog::Current();
    FetchedOwnFiles("[Mail]\r\nPOPServer=own.example\r\nUserName=own-user\r\n");
    // The receive result alone triggers the merge and the send; no further click is needed.
    Deliver(RESULT_RECEIVE, 1);
    EXPECT_EQ(posted.back(), (LinkRequest{LINK_SEND_FILES, 1, 0}));
    EXPECT_NE(box, nullptr) << "the box stays up from the fetch to the end of the send";
    EXPECT_EQ(ProcessingDialog::Current(), box.data());
    // Eight entries: the five data files under the saved handset's names, both melodies, and one
    // last entry.
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"dat_wireless_00A0DE012345.ini",
                                        "dat_mail_00A0DE012345.ini", "dat_ipcl_00A0DE012345.ini",
                                        "dat_sys_00A0DE012345.ini", "dat_tel_00A0DE012345.ini",
                                        "ring.mid", "tone.midi", "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ"}));
    // The wireless entry is sent under the saved name, but its path is the merged file in the data
    // folder under the connected handset's name.
    EXPECT_EQ(session.transfers.paths[0],
              session.folders.dataFolder / "dat_wireless_0123456789AB.ini");
    // Merged mail: POPServer comes from the saved folder, UserName from the handset's fetched
    // file.
    EXPECT_EQ(ReadFile(session.transfers.paths[1]),
              "[Mail]\r\nPOPServer=saved.example\r\nUserName=own-user\r\n");
    // Merged wireless: DatRate 5 from the saved folder, while the SSID stays the handset's own.
    EXPECT_EQ(ReadFile(session.transfers.paths[0]),
              "[Wireless]\r\nwireless.DatRate=5\r\nwireless[0].ssid=own-ssid\r\n");
    // The last entry's file holds ten zero bytes.
    EXPECT_EQ(ReadFile(session.transfers.paths[7]), std::string(10, '\0'));

    Deliver(RESULT_SEND, 1);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{Sjis("データの更新に成功しました")});
    EXPECT_EQ(ProcessingDialog::Current(), nullptr);
    EXPECT_TRUE(dialog.isEnabled());
}

TEST_F(SaveUpdateDialogTest, UpdateFailuresAreReportedAndLeaveTheDialogOpen) {
    struct Case {
        const char* what;
        LinkResult fetch;
        std::string fetchedMail;
        std::optional<LinkResult> send; // nothing: no send may be asked for
        std::string message;
    };
    const std::string goodMail = "[Mail]\r\nUserName=own\r\n";
    // merge cannot write: the fetched mail has no [Mail] line; merge cannot read: the empty text
    // makes the loop delete the fetched mail file, and the failure is reported as a failed fetch
    // with 0xFF06.
    const Case cases[] = {
        {"fetch fails",
         {RESULT_RECEIVE, 0, 0x0042},
         goodMail,
         std::nullopt,
         LinkErrorText(Sjis("データの取得に失敗しました"), 0x42)},
        {"merge cannot write",
         {RESULT_RECEIVE, 1, 0},
         "no mail section\r\n",
         std::nullopt,
         Sjis("データファイルの作成に失敗しました")},
        {"merge cannot read",
         {RESULT_RECEIVE, 1, 0},
         "",
         std::nullopt,
         LinkErrorText(Sjis("データの取得に失敗しました"), 0xFF06)},
        {"send fails",
         {RESULT_RECEIVE, 1, 0},
         goodMail,
         LinkResult{RESULT_SEND, 0, 0xFF07},
         LinkErrorText(Sjis("データの更新に失敗しました"), 0xFF07)},
    };
    // Built once for all cases; no case changes the saved folder.
    const fs::path saved = SavedFolder();
    for (const auto& c : cases) {
        messages_.Clear();
        // Cleared for each case, so the size check below counts only this case's fetch request.
        posted.clear();
        CordivoRun run = Run(1);
        SaveUpdateDialog dialog(run);
        dialog.show();
        ChooseFolder(dialog, saved);
        Button(dialog, "updateButton")->click();
        // The files are written before the result is delivered, in the same order as a real fetch,
        // which writes before it reports.
        FetchedOwnFiles(c.fetchedMail);
        // An empty mail text stands for a missing file, not for an empty one.
        if (c.fetchedMail.empty()) {
            fs::remove(session.folders.dataFolder / "dat_mail_0123456789AB.ini");
        }
        Deliver(c.fetch.code, c.fetch.ok, c.fetch.error);
        if (c.send) {
            EXPECT_EQ(posted.back().event, LINK_SEND_FILES) << c.what;
            Deliver(c.send->code, c.send->ok, c.send->error);
        } else {
            // Exactly one request, the fetch: every failure before the send posts nothing more.
            EXPECT_EQ(posted.size(), 1u) << c.what << ": nothing is sent";
        }
        EXPECT_EQ(messages_.Texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(ProcessingDialog::Current(), nullptr) << c.what;
        // Each failure leaves the dialog visible and usable and the run going.
        EXPECT_TRUE(dialog.isVisible() && dialog.isEnabled()) << c.what;
        EXPECT_EQ(run.endFlag, 0) << c.what;
    }
}

TEST_F(SaveUpdateDialogTest, ALostLinkEndsTheRun) {
    // Mode 1 loses the link during a save it was asked for; mode 3 loses it during the job it
    // starts by itself.
    for (int mode : {1, 3}) {
        messages_.Clear();
        CordivoRun run = Run(mode, {kHandsetId});
        SaveUpdateDialog dialog(run);
        dialog.show();
        // Lets mode 3 start on its own after show, as the automatic test does; mode 1 needs the
        // click below.
        QApplication::processEvents();
        if (mode == 1) {
            Button(dialog, "saveButton")->click();
        }
        Deliver(RESULT_LINK_LOST, 0, 0xFF04);
        // Only mode 1 shows the disconnected message; the automatic mode shows no box at all.
        EXPECT_EQ(messages_.Texts(),
                  mode == 1 ? std::vector<std::string>{CordivoStrings().Text(kHandsetDisconnected)}
                            : std::vector<std::string>{})
            << mode;
        // In both modes the lost link ends the run and hides the dialog, and no processing box
        // remains.
        EXPECT_EQ(run.endFlag, 1) << mode;
        EXPECT_FALSE(dialog.isVisible()) << mode;
        EXPECT_EQ(ProcessingDialog::Current(), nullptr);
    }
}

// Modes 3 and 4 through the main dialog: after login the dialog runs by
// itself, shows no box and leaves the outcome in the end flag; the main
// dialog then logs out.
TEST_F(SaveUpdateDialogTest, AutomaticModesRunByThemselvesAndLogOut) {
    const fs::path saved = SavedFolder();
    // Mode 4 is given a file inside the saved folder as its third argument, as UTF-8; the last
    // case passes a file lying directly in the temp folder.
    const std::string savedFile =
        PathToUtf8(saved / (std::string("dat_sys_") + kSourceId + ".ini"));
    struct Case {
        const char* what;
        int mode;
        std::string third;
        std::vector<LinkResult> results; // answered in turn, one per request
        std::vector<std::uint32_t> requests;
        int endFlag;
    };
    // Failures set endFlag to 1; "not a saved folder" is refused before any transfer, so it posts
    // only the connect and the disconnect.
    const Case cases[] = {
        {"save", 3, "001122334455", {{RESULT_RECEIVE, 1, 0}}, {LINK_RECEIVE_FILES}, 0},
        {"save fails", 3, "001122334455", {{RESULT_RECEIVE, 0, 0xFF02}}, {LINK_RECEIVE_FILES}, 1},
        {"update",
         4,
         savedFile,
         {{RESULT_RECEIVE, 1, 0}, {RESULT_SEND, 1, 0}},
         {LINK_RECEIVE_FILES, LINK_SEND_FILES},
         0},
        {"update fails",
         4,
         savedFile,
         {{RESULT_RECEIVE, 1, 0}, {RESULT_SEND, 0, 0x42}},
         {LINK_RECEIVE_FILES, LINK_SEND_FILES},
         1},
        {"not a saved folder", 4, PathToUtf8(dir.path() / "dat_sys_x.ini"), {}, {}, 1},
    };
    for (const auto& c : cases) {
        posted.clear();
        CordivoRun run = Run(c.mode, {c.third});
        CordivoMainDialog main(run);
        main.show();
        // The main dialog opens SaveUpdateDialog modally and minimized; the script lets it start,
        // then answers each of its requests in turn, writing the own files before each result as
        // the link would.
        ui::ModalScript modal([&](QDialog& opened) {
            EXPECT_NE(qobject_cast<SaveUpdateDialog*>(&opened), nullptr) << c.what;
            EXPECT_TRUE(opened.windowState() & Qt::WindowMinimized) << c.what;
            QApplication::processEvents(); // its automatic start
            for (const auto& result : c.results) {
                FetchedOwnFiles("[Mail]\r\nUserName=own\r\n");
                Deliver(result.code, result.ok, result.error);
            }
            // Returns the dialog's own result, so the main dialog sees what the job decided.
            return opened.result();
        });
        // A good connect result completes the login; the processEvents that follows lets the main
        // dialog open the save and update dialog.
        Deliver(RESULT_CONNECT, 1);
        QApplication::processEvents(); // the job starts outside the result
        std::vector<std::uint32_t> requests;
        for (const auto& request : posted) {
            requests.push_back(request.event);
        }
        // Connect, the case's requests, then a disconnect: the main dialog logs out after failures
        // as well as after successes.
        std::vector<std::uint32_t> expected{LINK_CONNECT};
        expected.insert(expected.end(), c.requests.begin(), c.requests.end());
        expected.push_back(LINK_DISCONNECT);
        EXPECT_EQ(requests, expected) << c.what;
        EXPECT_EQ(run.endFlag, c.endFlag) << c.what;
        EXPECT_TRUE(messages_.shown().empty()) << c.what << ": no box in the automatic modes";
        // Nothing may be created outside the temp folder; with the "ユーザー" folder given to
        // FakeLink, a path that went through CP932 would land outside it.
        EXPECT_EQ(dir.MadeOutside(), std::vector<fs::path>{}) << c.what;
    }
}

} // namespace
} // namespace kit
