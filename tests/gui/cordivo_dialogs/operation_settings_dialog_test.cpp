// The operation settings dialog with the melody file editor and its rename
// box, offscreen, with a fake link: the opening steps, the lists after a
// fetch, the checks and the send of "更新", and the editor's work copy that
// only "決定" puts into MelodyFolder.

#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/data/section_files.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/dialogs/melody_editor_dialog.h"
#include "cordivo/dialogs/melody_rename_dialog.h"
#include "cordivo/dialogs/operation_settings_dialog.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/forms/cordivo_strings.h"
#include "tests/gui/cordivo_dialogs/fake_link.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;
using test::Control;

// Relative to the fake link's folder; the digits match the id the fixture gives its FakeLink.
constexpr char kIpclFile[] = "DATA/dat_ipcl_0123456789AB.ini";

// Builds a CRLF INI text with the [Etc] lines from EtcEntries, followed by an [Other] section. The
// update test checks that this section survives the dialog's write.
std::string EtcFile(const EtcValues& values) {
    std::string text = "[Etc]\r\n";
    for (const std::string& entry : EtcEntries(values)) {
        text += entry + "\r\n";
    }
    return text + "[Other]\r\nkeep=1\r\n";
}

// Stored settings for the tests. ringSoundFile names a fetched melody, so its list shows it
// selected at index 2; mailSoundFile names none, so its list falls back to index 0.
EtcValues Stored() {
    EtcValues v;
    v.version = "5";
    v.mannerRingVol = "3";
    v.ringSound = "1";
    v.ringSoundFile = "b.mid";
    v.mailSound = "1";
    v.mailSoundFile = "gone.mid"; // not fetched
    v.ringVibrator = "1";
    v.mailVibrator = "3";
    v.lockNo = "1234";
    v.powerSaveMode = "1";
    v.ten = "12";
    return v;
}

// Answers the dialogs a button opens, in turn: each handler gets the dialog
// and returns its result.
class Modals {
public:
    using Handler = std::function<int(QDialog&)>;
    // The ModalScript handler hands each opened dialog to the oldest queued handler. When none is
    // left, it records a failure naming the dialog's title and rejects it. handlers_ is declared
    // before script_, so the deque exists before the script is built and is destroyed after it.
    Modals()
        : script_([this](QDialog& dialog) {
              EXPECT_FALSE(handlers_.empty()) << dialog.windowTitle().toStdString();
              if (handlers_.empty()) {
                  return static_cast<int>(QDialog::Rejected);
              }
              // The handler is taken off the queue before it runs, because it may open further
              // dialogs itself. For example, the editor's add button opens a file dialog, which
              // re-enters this script and must get the next handler.
              Handler next = std::move(handlers_.front());
              handlers_.pop_front();
              return next(dialog);
          }) {}
    void Then(Handler handler) { handlers_.push_back(std::move(handler)); }
    // True once every queued handler has been used, which is how tests check that each expected
    // dialog really opened.
    bool done() const { return handlers_.empty(); }

private:
    std::deque<Handler> handlers_;
    ui::ModalScript script_;
};

class OperationSettingsDialogTest : public ::testing::Test {
protected:
    // Closes a processing dialog a test may leave open, so the next test starts without one.
    void TearDown() override { ProcessingDialog::Close(); }

    // Opens the dialog and answers its fetch with the file and melodies.
    std::unique_ptr<OperationSettingsDialog>
    Open(const EtcValues& values,
         const std::vector<std::pair<std::string, std::string>>& melodies) {
        // Showing the dialog and processing events lets it post its fetch. Only then are the
        // fetched file and melodies put in place and the receive result delivered, as the real
        // link would order them.
        auto dialog = std::make_unique<OperationSettingsDialog>(link_.run);
        dialog->show();
        QApplication::processEvents();
        link_.dir.Write(kIpclFile, EtcFile(values));
        link_.FetchMelodies(melodies);
        link_.Deliver(RESULT_RECEIVE, 1);
        return dialog;
    }
    static QComboBox* List(QWidget& dialog, int id) { return Control<QComboBox>(dialog, id); }
    static QPushButton* Button(QWidget& dialog, int id) { return Control<QPushButton>(dialog, id); }
    // Texts are turned into CP932 bytes so that they compare with Sjis(...) literals and plain
    // ASCII names.
    static std::vector<std::string> Entries(QComboBox* list) {
        std::vector<std::string> entries;
        for (int i = 0; i < list->count(); ++i) {
            entries.push_back(ToCp932(list->itemText(i)));
        }
        return entries;
    }
    std::vector<std::string> MelodyFiles() const {
        std::vector<std::string> names;
        // directory_iterator gives no fixed order, hence the sort below.
        for (const auto& entry : fs::directory_iterator(link_.dir.path() / "MELODY")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // A file picked in the editor's file dialog.
    Modals::Handler Pick(const std::string& name, std::size_t size = 64) {
        const fs::path file = link_.dir.Write(name, std::string(size, 'm'));
        return [file](QDialog& opened) {
            dynamic_cast<QFileDialog&>(opened).selectFile(ToQString(file));
            return static_cast<int>(QDialog::Accepted);
        };
    }

    test::FakeLink link_{"0123456789AB", "表示"};
    ui::MessageScript messages_;
};

TEST_F(OperationSettingsDialogTest, OpeningEmptiesMelodyFolderAndFetchesWithMelodies) {
    // A leftover melody; it must be gone once the dialog is merely constructed, before it is
    // shown.
    link_.dir.Write("MELODY/old.mid", "from an earlier handset");
    auto dialog = std::make_unique<OperationSettingsDialog>(link_.run);
    EXPECT_TRUE(MelodyFiles().empty());
    dialog->show();
    QApplication::processEvents();
    // Showing the dialog posts a single receive request of kind 5, and the DATA folder exists by
    // then.
    EXPECT_EQ(link_.posted, (std::vector<LinkRequest>{{LINK_RECEIVE_FILES, 5, 0}}));
    EXPECT_EQ(ProcessingDialog::Current()->text(), QString::fromUtf8("動作設定データ取得中"));
    EXPECT_TRUE(fs::is_directory(link_.dir.path() / "DATA"));

    link_.dir.Write(kIpclFile, EtcFile(Stored()));
    link_.FetchMelodies({{"a.mid", "aa"}, {"b.mid", "bbb"}});
    link_.Deliver(RESULT_RECEIVE, 1);
    EXPECT_TRUE(messages_.shown().empty());
    // Unselected comes first, then the fetched melodies in order, then the two built-in ones; both
    // melody lists hold the same entries.
    const std::vector<std::string> melodyEntries{Sjis("未選択"), "a.mid", "b.mid", "melody1.mid",
                                                 "melody2.mid"};
    EXPECT_EQ(Entries(List(*dialog, 1022)), melodyEntries);
    EXPECT_EQ(Entries(List(*dialog, 1025)), melodyEntries);
    EXPECT_EQ(List(*dialog, 1022)->currentIndex(), 2);
    EXPECT_EQ(List(*dialog, 1025)->currentIndex(), 0) << "a melody that was not fetched";
    EXPECT_EQ(List(*dialog, 1018)->currentIndex(), 3);
    EXPECT_EQ(List(*dialog, 1017)->currentText(), QStringLiteral("OFF")) << "a stored 1";
    EXPECT_EQ(List(*dialog, 1020)->currentText(), QString::fromUtf8("パターン２"));
    EXPECT_EQ(List(*dialog, 1069)->currentText(), QStringLiteral("ON"));
    EXPECT_EQ(Control<QLineEdit>(*dialog, 1068)->text(), QStringLiteral("1234"));
    EXPECT_EQ(Control<QLineEdit>(*dialog, 1070)->text(), QStringLiteral("12"));
}

TEST_F(OperationSettingsDialogTest, UpdateChecksThenSendsDataFileMelodiesAndEndMarker) {
    auto dialog = Open(Stored(), {{"a.mid", std::string(1000, 'a')}, {"b.mid", "bb"}});
    link_.posted.clear();
    // A 3-digit lock number, then the mail tone without a melody.
    Control<QLineEdit>(*dialog, 1068)->setText(QStringLiteral("123"));
    Button(*dialog, 1066)->click();
    EXPECT_EQ(dialog->focusWidget(), Control<QLineEdit>(*dialog, 1068));
    Control<QLineEdit>(*dialog, 1068)->setText(QString());
    Button(*dialog, 1066)->click();
    EXPECT_EQ(messages_.Texts(),
              (std::vector<std::string>{Sjis("入力したデータが不正です"),
                                        Sjis("着信メロディファイルが選択されていません。")}));
    EXPECT_EQ(dialog->focusWidget(), List(*dialog, 1025));
    // Nothing is posted while a check fails.
    EXPECT_TRUE(link_.posted.empty());

    messages_.Clear();
    // Picking a built-in melody passes the check, and it is not among the files sent below.
    List(*dialog, 1025)->setCurrentIndex(4); // melody2.mid: built in, not sent
    List(*dialog, 1017)->setCurrentIndex(1); // パターン１
    Control<QLineEdit>(*dialog, 1070)->setText(QStringLiteral("999"));
    Button(*dialog, 1066)->click();
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(link_.posted, (std::vector<LinkRequest>{{LINK_SEND_FILES, 5, 1002}}));
    EXPECT_EQ(ProcessingDialog::Current()->text(), QString::fromUtf8("動作設定データ更新中"));
    const auto melody = [&](const char* name) {
        return PathToUtf8(link_.session.folders.melodyFolder / name);
    };
    // The data file goes first, then each fetched melody from the melody folder, then the
    // end-marker file from the same folder; the built-in melody is absent.
    EXPECT_EQ(link_.Transfers(),
              (std::vector<std::string>{
                  "dat_ipcl_0123456789AB.ini <- " +
                      PathToUtf8((link_.dir.path() / kIpclFile).make_preferred()),
                  "a.mid <- " + melody("a.mid"), "b.mid <- " + melody("b.mid"),
                  "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ <- " + melody("ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ")}));
    // The file is rewritten before the send. Choosing index 1 in the 1017 list stores "2", the
    // emptied lock number is stored empty, and the version is left as stored.
    const auto written = ReadEtcSection(link_.dir.path() / kIpclFile);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->ringVibrator, "2");
    EXPECT_EQ(written->mailSoundFile, "melody2.mid");
    EXPECT_EQ(written->lockNo, "");
    EXPECT_EQ(written->ten, "999");
    EXPECT_EQ(written->version, "5");
    // The write keeps the file's other sections.
    EXPECT_NE(link_.dir.Read(kIpclFile).find("[Other]\r\nkeep=1\r\n"), std::string::npos);
}

// The editor works on a copy of the melody files: cancelling after a delete leaves MelodyFolder
// and the lists unchanged, while deciding applies adds and renames.
TEST_F(OperationSettingsDialogTest, EditorChangesMelodyFolderOnlyOnDecide) {
    auto dialog = Open(Stored(), {{"a.mid", "aa"}, {"b.mid", "bbb"}});
    Modals modals;
    // ｷｬﾝｾﾙ after deleting a file: nothing changes.
    modals.Then([](QDialog& opened) {
        auto& editor = dynamic_cast<MelodyEditorDialog&>(opened);
        auto* list = Control<QTreeWidget>(editor, 1044);
        EXPECT_EQ(list->topLevelItemCount(), 2);
        // The second row is b.mid; its size column shows its 3 bytes, right-aligned.
        EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("3"));
        EXPECT_EQ(list->topLevelItem(1)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
        list->setCurrentItem(list->topLevelItem(0));
        Button(editor, 1049)->click();
        EXPECT_EQ(list->topLevelItemCount(), 1);
        // Button 2 is the cancel button here; the editor's own result is returned to the script.
        Button(editor, 2)->click();
        return editor.result();
    });
    Button(*dialog, 1030)->click();
    EXPECT_EQ(MelodyFiles(), (std::vector<std::string>{"a.mid", "b.mid"}));
    EXPECT_EQ(List(*dialog, 1022)->count(), 5);

    // 決定 after adding one file (twice) and renaming the other.
    modals.Then([&](QDialog& opened) {
        auto& editor = dynamic_cast<MelodyEditorDialog&>(opened);
        auto* list = Control<QTreeWidget>(editor, 1044);
        Button(editor, 1048)->click();
        // The second add of new.mid is refused with the same-name message. The rename with no row
        // selected gives the not-selected message, and the refused b.txt gives the bad-name
        // message.
        Button(editor, 1048)->click(); // the same file again
        Button(editor, 5)->click();    // nothing selected
        list->setCurrentItem(list->topLevelItem(0));
        Button(editor, 5)->click();
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("c.MiD"));
        Button(editor, 1)->click();
        return editor.result();
    });
    modals.Then(Pick("new.mid"));
    modals.Then(Pick("new.mid"));
    modals.Then([](QDialog& opened) {
        auto& box = dynamic_cast<MelodyRenameDialog&>(opened);
        EXPECT_EQ(Control<QLineEdit>(box, 1077)->text(), QStringLiteral("a.mid"));
        Control<QLineEdit>(box, 1078)->setText(QStringLiteral("b.txt"));
        Button(box, 1)->click();
        // A refused name leaves the box open with focus on the new-name field; the next, accepted
        // name closes it.
        EXPECT_EQ(box.result(), QDialog::Rejected) << "a refused name keeps the box open";
        EXPECT_EQ(box.focusWidget(), Control<QLineEdit>(box, 1078));
        Control<QLineEdit>(box, 1078)->setText(QStringLiteral("c.MiD"));
        Button(box, 1)->click();
        return box.result();
    });
    Button(*dialog, 1030)->click();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(messages_.Texts(),
              (std::vector<std::string>{Sjis("同じ名前の着信メロディファイルがあります"),
                                        Sjis("ファイルが選択されていません"),
                                        Sjis("着信メロディファイル名が不正です")}));
    // a.mid was renamed to c.MiD, keeping its case, and new.mid was added once.
    EXPECT_EQ(MelodyFiles(), (std::vector<std::string>{"b.mid", "c.MiD", "new.mid"}));
    // The renamed file keeps a.mid's place in the list, and the ring tone's choice of b.mid
    // survives the refill.
    EXPECT_EQ(Entries(List(*dialog, 1022)),
              (std::vector<std::string>{Sjis("未選択"), "c.MiD", "b.mid", "new.mid", "melody1.mid",
                                        "melody2.mid"}));
    EXPECT_EQ(List(*dialog, 1022)->currentText(), QStringLiteral("b.mid")) << "kept";
}

// With four fetched files, one add makes five and disables the add button. Deleting that fifth row
// enables it again; only one file dialog is queued because add is clicked once.
TEST_F(OperationSettingsDialogTest, TheEditorTakesNoSixthFile) {
    auto dialog = Open({}, {{"a.mid", "a"}, {"b.mid", "b"}, {"c.mid", "c"}, {"d.mid", "d"}});
    Modals modals;
    modals.Then([](QDialog& opened) {
        auto& editor = dynamic_cast<MelodyEditorDialog&>(opened);
        EXPECT_TRUE(Button(editor, 1048)->isEnabled());
        Button(editor, 1048)->click();
        EXPECT_FALSE(Button(editor, 1048)->isEnabled());
        auto* list = Control<QTreeWidget>(editor, 1044);
        list->setCurrentItem(list->topLevelItem(4));
        Button(editor, 1049)->click();
        EXPECT_TRUE(Button(editor, 1048)->isEnabled());
        return static_cast<int>(QDialog::Rejected);
    });
    modals.Then(Pick("e.mid"));
    Button(*dialog, 1030)->click();
    EXPECT_TRUE(modals.done());
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(OperationSettingsDialogTest, EveryControlHasAName) {
    auto dialog = Open({}, {{"a.mid", "a"}});
    MelodyEditorForm form(link_.session.folders);
    // nullopt means the form opened the one file without an error; the editor and rename box are
    // then built directly for the name check.
    ASSERT_EQ(form.Open({"a.mid"}), std::nullopt);
    MelodyEditorDialog editor(form, link_.session.folders.programFolder);
    MelodyRenameDialog rename("a.mid");
    for (QWidget* window : std::initializer_list<QWidget*>{dialog.get(), &editor, &rename}) {
        EXPECT_EQ(test::ControlsWithoutName(*window), std::vector<std::string>{})
            << window->windowTitle().toStdString();
    }
}

// The menu's "アドレス帳編集" and "ＩＰＣＬ動作設定" run their dialogs, which
// fetch with their kinds; the menu takes the results again afterwards.
TEST_F(OperationSettingsDialogTest, MainDialogButtonsOpenTheDialogs) {
    // Each menu button's dialog, caught by the script, is handed the start event directly, so it
    // fetches at once. While it is open the router sends results to it, and after it closes they
    // go to the menu again.
    CordivoMainDialog menu(link_.run);
    menu.show();
    // The menu is given a connect result before its buttons are pressed.
    link_.Deliver(RESULT_CONNECT, 1);
    struct Case {
        int button;
        const char* title;
        std::uint32_t kind;
    };
    const Case cases[] = {{1000, "アドレス帳", 2}, {1004, "ＩＰコードレス動作設定", 5}};
    for (const auto& c : cases) {
        link_.posted.clear();
        QString title;
        ui::ModalScript modal([&](QDialog& opened) {
            title = opened.windowTitle();
            QApplication::sendPostedEvents(&opened, SettingsDialog::kStartEvent);
            EXPECT_EQ(link_.router.CurrentResultWindow(), &opened);
            // The fetch leaves a processing dialog open; it is closed before rejecting, so the
            // next case starts without one.
            ProcessingDialog::Close();
            opened.reject();
            return opened.result();
        });
        Button(menu, c.button)->click();
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        // Each dialog posts exactly one receive request, with its own kind.
        EXPECT_EQ(link_.posted, (std::vector<LinkRequest>{{LINK_RECEIVE_FILES, c.kind, 0}}));
        EXPECT_EQ(link_.router.CurrentResultWindow(), &menu);
    }
}

} // namespace
} // namespace kit
