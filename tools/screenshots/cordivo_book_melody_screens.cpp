// Cordivo's phone book, operation settings and melody dialogs for the
// screenshot command, each as it shows after its fetch.

#include "common/platform/atomic_file.h"
#include "common/qt/qt_text.h"
#include "common/text/cp932.h"
#include "cordivo/data/phone_book.h"
#include "cordivo/data/section_files.h"
#include "cordivo/dialogs/melody_editor_dialog.h"
#include "cordivo/dialogs/melody_rename_dialog.h"
#include "cordivo/dialogs/operation_settings_dialog.h"
#include "cordivo/dialogs/phone_book_dialog.h"
#include "cordivo/dialogs/phone_book_entry_dialog.h"
#include "cordivo/link/local_file_size.h"
#include "tools/screenshots/screen_registry.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kit::Sjis;
using kit::screenshots::ScreenContext;
using kit::screenshots::ScreenRegistration;

// The handset identifier of every sample here; it goes into the session, into the work folders
// BuildWorkFolders derives and into the data file names written below, so these places must keep
// the same text.
constexpr char kIdentifier[] = "00a0de0123ab";

// A run without a link thread; it lives as long as the command runs.
kit::CordivoRun& SampleRun(const ScreenContext& context) {
    // Session, router and run are kept in one object so that the run's pointers to the session and
    // the router stay valid for as long as the run does.
    struct Held {
        kit::LinkSession session;
        kit::LinkResultRouter router;
        kit::CordivoRun run;
    };
    // The static vector keeps every sample until the program exits, because the returned run is
    // still used by a dialog after this function returns; each Held is on the heap, so growing the
    // vector does not move it, and each call makes a fresh sample, so no two screens share a
    // session.
    static std::vector<std::unique_ptr<Held>> held;
    auto& sample = *held.emplace_back(std::make_unique<Held>());
    sample.session.programDirectory = context.programDirectory;
    sample.session.handsetIdentifier = kIdentifier;
    // The folders are derived from the scratch program directory, so every file the screens write
    // lands beneath the command's temporary directory.
    sample.session.folders = *kit::BuildWorkFolders(context.programDirectory, kIdentifier);
    sample.run.session = &sample.session;
    sample.run.router = &sample.router;
    // Requests are dropped, so nothing reaches a handset; the screens deliver the results a dialog
    // waits for themselves, through Fetched.
    sample.run.post = [](const kit::LinkRequest&) {};
    return sample.run;
}

// The scratch program directory starts empty, so the parent folders have to be made before the
// file can be replaced.
void Write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    kit::ReplaceFileAtomically(path, bytes);
}

// The dialog's fetch answered: its start runs, then the result arrives.
template <typename Dialog> void Fetched(Dialog& dialog) {
    // The pending start event is handled first and at once, so the dialog has started before the
    // result below reaches it.
    QCoreApplication::sendPostedEvents(&dialog, kit::SettingsDialog::kStartEvent);
    // sendEvent handles this receive result synchronously, so the dialog has processed it before
    // Fetched returns and the screenshot is taken.
    kit::LinkResultEvent fetched({kit::RESULT_RECEIVE, 1, 0});
    QCoreApplication::sendEvent(&dialog, &fetched);
}

// Only slots 0, 1, 2, 4 and 7 are filled after ResetEntries; every other slot keeps the state
// ResetEntries left it in.
kit::PhoneBook SampleBook() {
    kit::PhoneBook book;
    book.version = "1";
    book.ResetEntries();
    const struct {
        int slot;
        const char *name, *reading, *mail, *tel;
    } entries[] = {
        {0, "山田太郎", "ﾔﾏﾀﾞ ﾀﾛｳ", "yamada@example.co.jp", "0312345678"},
        {1, "佐藤花子", "ｻﾄｳ ﾊﾅｺ", "hanako@example.co.jp", "09011112222"},
        {2, "受付", "ｳｹﾂｹ", "", "200"},
        {4, "Suzuki Ichiro", "SUZUKI", "suzuki@example.com", "*#0312"},
        {7, "ｻｰﾋﾞｽ窓口", "ｻｰﾋﾞｽ", "support@example.jp", "0120000000"},
    };
    // Each slot's number text comes from its index through MemoryNumberText; name and reading are
    // converted with Sjis, while mail and telephone number are stored as given.
    for (const auto& e : entries) {
        auto& entry = book.entries[e.slot];
        entry.number = kit::MemoryNumberText(e.slot);
        entry.name = Sjis(e.name);
        entry.reading = Sjis(e.reading);
        entry.mail = e.mail;
        entry.telNumber = e.tel;
    }
    return book;
}

// The book is written into the phone book folder as dat_tel_ followed by the identifier and ".ini"
// before the dialog is made, so the file is already in place when Fetched delivers the result.
const ScreenRegistration phoneBook{
    "cordivo-phone-book", [](const ScreenContext& context) -> std::unique_ptr<QWidget> {
        auto& run = SampleRun(context);
        Write(run.session->folders.telBookFolder / (std::string("dat_tel_") + kIdentifier + ".ini"),
              kit::FormatPhoneBook(SampleBook()));
        auto dialog = std::make_unique<kit::PhoneBookDialog>(run);
        Fetched(*dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(kit::ToQString(context.programDirectory / "addressbook.txt"));
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("phoneBookList"));
        // Selects the second top-level row (index 1) of the book list.
        list->setCurrentItem(list->topLevelItem(1));
        return dialog;
    }};

// This dialog needs neither a run nor files: it is built from the entry number text "003" and the
// entry texts alone.
const ScreenRegistration phoneBookEntry{
    "cordivo-phone-book-entry", [](const ScreenContext&) {
        return std::make_unique<kit::PhoneBookEntryDialog>(
            "003", kit::PhoneBookEntryTexts{Sjis("高橋次郎"), Sjis("ﾀｶﾊｼ ｼﾞﾛｳ"),
                                            "takahashi@example.co.jp", "0452223333"});
    }};

const ScreenRegistration operation{
    "cordivo-operation-settings", [](const ScreenContext& context) -> std::unique_ptr<QWidget> {
        auto& run = SampleRun(context);
        kit::EtcValues values;
        values.version = "1";
        values.mannerRingVol = "1";
        values.mannerMailVol = "0";
        values.mannerVibrator = "1";
        values.ringSound = "1";
        values.mailSound = "1";
        values.ringSoundFile = "office_ring.mid";
        values.mailSoundFile = "melody2.mid";
        values.ringVibrator = "2";
        values.mailVibrator = "0";
        values.lockNo = "1234";
        values.powerSaveMode = "1";
        values.quickMode = "0";
        values.keyTouch = "1";
        values.ten = "12";
        // The [Etc] section is written as a header line and then one line per entry from
        // EtcEntries, each ending in CR LF.
        std::string file = "[Etc]\r\n";
        for (const std::string& entry : kit::EtcEntries(values)) {
            file += entry + "\r\n";
        }
        Write(run.session->folders.dataFolder / (std::string("dat_ipcl_") + kIdentifier + ".ini"),
              file);
        auto dialog = std::make_unique<kit::OperationSettingsDialog>(run);
        // The link fetches the handset's melodies after the dialog emptied
        // the melody folder.
        kit::TransferList& list = run.session->transfers;
        // Each melody file is 2048 bytes, and its name goes into the transfer list at melodyCount,
        // which is then incremented; both happen after the dialog was built and before the result
        // arrives.
        for (const char* name : {"office_ring.mid", "chime-2.mid"}) {
            Write(run.session->folders.melodyFolder / name, std::string(2048, 'm'));
            list.melodyNames[list.melodyCount++] = name;
        }
        Fetched(*dialog);
        return dialog;
    }};

const ScreenRegistration melodyEditor{
    "cordivo-melody-editor", [](const ScreenContext& context) -> std::unique_ptr<QWidget> {
        const kit::WorkFolders folders =
            *kit::BuildWorkFolders(context.programDirectory, kIdentifier);
        const kit::MelodyList melodies{"office_ring.mid", "chime-2.mid", "song_1.MID"};
        std::size_t size = 4096;
        for (const std::string& name : melodies) {
            // size is raised before each use, so the three files hold 9096, 14096 and 19096 bytes
            // and each shows a different size.
            Write(folders.melodyFolder / name, std::string(size += 5000, 'm'));
        }
        // Forms are kept in a static vector so that each form lives on after the lambda returns,
        // as the dialog built from it does.
        static std::vector<std::unique_ptr<kit::MelodyEditorForm>> forms;
        auto& form = *forms.emplace_back(std::make_unique<kit::MelodyEditorForm>(folders));
        form.Open(melodies);
        auto dialog = std::make_unique<kit::MelodyEditorDialog>(form, folders.programFolder);
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("melodyFileList"));
        // Selects the third top-level row (index 2) of the melody list.
        list->setCurrentItem(list->topLevelItem(2));
        return dialog;
    }};

const ScreenRegistration melodyRename{
    "cordivo-melody-rename", [](const ScreenContext&) -> std::unique_ptr<QWidget> {
        // The rename box gets the old name, and its new-name field is filled in by hand as if the
        // user had typed it.
        auto box = std::make_unique<kit::MelodyRenameDialog>("song_1.MID");
        box->findChild<QLineEdit*>(QStringLiteral("newNameEdit"))
            ->setText(QStringLiteral("song_2.mid"));
        return box;
    }};

} // namespace
