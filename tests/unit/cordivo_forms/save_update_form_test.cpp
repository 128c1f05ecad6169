// The save and update dialog's rules: the folder check with its messages in
// their order, the transfer lists of a save and an update, the merge into the
// fetched files and the handset folder that a save replaces as a whole.

#include "common/platform/folder_replace.h"
#include "common/platform/path_text.h"
#include "common/text/cp932.h"
#include "cordivo/data/section_files.h"
#include "cordivo/forms/handset_folder_save.h"
#include "cordivo/forms/save_update_form.h"
#include "tests/support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// The five data file stems, in the order SaveTransfers lists them. Each file is named stem,
// identifier, ".ini".
const char* const kFileStems[] = {"dat_wireless_", "dat_mail_", "dat_ipcl_", "dat_sys_",
                                  "dat_tel_"};

// A saved folder below `root` with the five data files, the files named in
// `skip` left out.
fs::path SavedFolder(const test::TempDir& root, const std::string& utf8Name,
                     const std::string& identifier, std::vector<std::string> skip = {}) {
    // The name is given as UTF-8 and turned into a path by PathFromUtf8, so cases can use
    // non-ASCII folder names.
    const fs::path folder = root.path() / PathFromUtf8(utf8Name);
    fs::create_directories(folder);
    for (const char* stem : kFileStems) {
        if (std::find(skip.begin(), skip.end(), stem) == skip.end()) {
            // Each data file holds only a bare section header, which is enough for the folder
            // check to accept it.
            std::ofstream(folder / (stem + identifier + ".ini")) << "[x]\r\n";
        }
    }
    return folder;
}

void WriteMelody(const fs::path& folder, const std::string& name, std::size_t size) {
    // Only the byte count matters to the melody limits; the content is filler.
    std::ofstream(folder / name, std::ios::binary) << std::string(size, 'm');
}

// The folder name must be an upper-case "IPCL" followed by twelve hex digits in either case. Those
// digits become the identifier that the five data files must carry.
TEST(SavedFolderCheck, NameFilesAndMelodiesInTheirOrder) {
    const std::string notSaved = Sjis("ＩＰｺｰﾄﾞﾚｽ電話機の設定保存フォルダではありません");
    const std::string noSys =
        Sjis("指定したフォルダにはネットワーク設定データファイルがありません");
    const std::string noWireless = Sjis("指定したフォルダには無線設置データファイルがありません");
    const std::string noTel = Sjis("指定したフォルダにはアドレス帳データファイルがありません");
    const std::string tooMany =
        Sjis("指定したフォルダ内の着信メロディの数が規定値を越えています\nフォルダ内のファイルを"
             "削除してください");
    const std::string tooLarge = Sjis("着信メロディのサイズが規定を超えています");
    struct Case {
        const char* what;
        std::string folderName;
        std::string identifier;
        std::vector<std::string> skip;
        std::vector<std::pair<std::string, std::size_t>> melodies;
        std::string message; // empty: accepted
    };
    // Checks run in order: the name, then the data files (wireless is reported before tel when
    // both are absent), then the melody count, then each melody's size. A melody is a file ending
    // in .mid or .midi in any letter case. Five melodies of 30720 bytes pass, while a sixth melody
    // or one byte more fails. A 40000-byte melody among six reports the count, not the size.
    const Case cases[] = {
        {"12 digits", "IPCL00A0DE012345", "00A0DE012345", {}, {}, ""},
        {"either case", "IPCL00a0de01234f", "00a0de01234f", {}, {}, ""},
        {"a G", "IPCL00A0DE01234G", "00A0DE01234G", {}, {}, notSaved},
        {"10 digits", "IPCL00A0DE0123", "00A0DE0123", {}, {}, notSaved},
        {"lower-case prefix", "ipcl00A0DE012345", "00A0DE012345", {}, {}, notSaved},
        {"no dat_sys", "IPCL00A0DE012345", "00A0DE012345", {"dat_sys_"}, {}, noSys},
        {"first missing wins",
         "IPCL00A0DE012345",
         "00A0DE012345",
         {"dat_tel_", "dat_wireless_"},
         {},
         noWireless},
        {"no dat_tel", "IPCL00A0DE012345", "00A0DE012345", {"dat_tel_"}, {}, noTel},
        {"files before melodies",
         "IPCL00A0DE012345",
         "00A0DE012345",
         {"dat_tel_"},
         {{"1.mid", 40000}},
         noTel},
        {"five of 30720 bytes",
         "IPCL00A0DE012345",
         "00A0DE012345",
         {},
         {{"a.mid", 30720},
          {"b.MID", 30720},
          {"c.midi", 30720},
          {"d.mid", 30720},
          {"e.Midi", 30720}},
         ""},
        {"six",
         "IPCL00A0DE012345",
         "00A0DE012345",
         {},
         {{"a.mid", 1}, {"b.mid", 1}, {"c.mid", 1}, {"d.mid", 1}, {"e.mid", 1}, {"f.midi", 1}},
         tooMany},
        {"count before size",
         "IPCL00A0DE012345",
         "00A0DE012345",
         {},
         {{"a.mid", 40000}, {"b.mid", 1}, {"c.mid", 1}, {"d.mid", 1}, {"e.mid", 1}, {"f.mid", 1}},
         tooMany},
        {"one byte over", "IPCL00A0DE012345", "00A0DE012345", {}, {{"a.midi", 30721}}, tooLarge},
        {"other files are no melodies",
         "IPCL00A0DE012345",
         "00A0DE012345",
         {},
         {{"a.wav", 1}, {"b.mid.txt", 40000}, {"c.mi", 1}, {"d", 1}, {"e.mp3", 1}, {"f.txt", 1}},
         ""},
    };
    for (const auto& c : cases) {
        test::TempDir root;
        // Each case gets a fresh root, so no folder carries over between cases.
        const fs::path folder = SavedFolder(root, c.folderName, c.identifier, c.skip);
        for (const auto& [name, size] : c.melodies) {
            WriteMelody(folder, name, size);
        }
        // The check returns a message and an optional setup.
        const SavedFolderCheck check = CheckSavedFolder(folder);
        EXPECT_EQ(check.message, c.message) << c.what;
        // The setup is present exactly when the message is empty.
        EXPECT_EQ(check.setup.has_value(), c.message.empty()) << c.what;
        if (check.setup) {
            // The identifier is the name's twelve digits as written, with their letter case kept,
            // as in "00a0de01234f".
            EXPECT_EQ(check.setup->sourceIdentifier, c.identifier) << c.what;
            EXPECT_EQ(check.setup->folder, folder) << c.what;
        }
    }
}

// The last folder's name counts, whatever the folders above it are called.
TEST(SavedFolderCheck, TheLastFolderNameCounts) {
    // Each name in test::kProgramFolderNames is used for the temporary root, so only the last
    // folder's name is judged, not the names above it.
    for (const std::string& above : test::kProgramFolderNames) {
        SCOPED_TRACE(above);
        test::TempDir root(above);
        const fs::path folder = SavedFolder(root, "IPCL00A0DE012345", "00A0DE012345");
        EXPECT_TRUE(CheckSavedFolder(folder).setup);
        // With its separator, as a folder chooser may give it.
        EXPECT_EQ(CheckSavedFolder(folder / "").setup.value().folder, folder);
        // A path one level below a valid folder is refused.
        EXPECT_FALSE(CheckSavedFolder(folder / "sub").setup);
    }
    // An empty path is refused.
    EXPECT_FALSE(CheckSavedFolder({}).setup);
    test::TempDir root;
    // "IPCL" must open the name, so a character before it fails. A non-ASCII character among the
    // twelve digits fails as well.
    EXPECT_FALSE(CheckSavedFolder(SavedFolder(root, "ソIPCL00A0DE012345", "00A0DE012345")).setup);
    EXPECT_FALSE(CheckSavedFolder(SavedFolder(root, "IPCL00A0DE01234é", "00A0DE01234é")).setup);
}

TEST(SavedFolderCheck, MelodiesListMidBeforeMidiInNameOrder) {
    test::TempDir root;
    const fs::path folder = SavedFolder(root, "IPCL0123456789AB", "0123456789AB");
    for (const char* name : {"z.midi", "b.mid", "a.MID", "c.Midi"}) {
        WriteMelody(folder, name, 10);
    }
    // A folder named like a melody is skipped, so only regular files are listed.
    fs::create_directories(folder / "folder.mid"); // a folder is no melody
    const auto check = CheckSavedFolder(folder);
    ASSERT_TRUE(check.setup);
    // Every .mid file comes before any .midi file, each group in name order. Each entry carries
    // the file name and its full path.
    EXPECT_EQ(check.setup->melodies, (std::vector<TransferEntry>{{"a.MID", folder / "a.MID"},
                                                                 {"b.mid", folder / "b.mid"},
                                                                 {"c.Midi", folder / "c.Midi"},
                                                                 {"z.midi", folder / "z.midi"}}));
}

TEST(SaveUpdateTransfers, SaveFetchAndSendLists) {
    const fs::path building = "/kit/IPCL0123456789AB.partial";
    // A save fetches the five data files, named with the handset's identifier, into the building
    // folder in stem order.
    EXPECT_EQ(SaveTransfers(building, "0123456789AB"),
              (std::vector<TransferEntry>{
                  {"dat_wireless_0123456789AB.ini", building / "dat_wireless_0123456789AB.ini"},
                  {"dat_mail_0123456789AB.ini", building / "dat_mail_0123456789AB.ini"},
                  {"dat_ipcl_0123456789AB.ini", building / "dat_ipcl_0123456789AB.ini"},
                  {"dat_sys_0123456789AB.ini", building / "dat_sys_0123456789AB.ini"},
                  {"dat_tel_0123456789AB.ini", building / "dat_tel_0123456789AB.ini"}}));
    // An identifier holding path parts, such as "../x", gives no list.
    EXPECT_FALSE(SaveTransfers(building, "../x"));

    // What phase 1 fetched: the connected handset's own files.
    const std::vector<TransferEntry> fetched{
        {"dat_wireless_0123456789AB.ini", "/kit/DATA/dat_wireless_0123456789AB.ini"},
        {"dat_mail_0123456789AB.ini", "/kit/DATA/dat_mail_0123456789AB.ini"}};

    // The saved handset's identifier names the five files on the handset.
    const SavedSetup setup{"/saved/IPCL00A0DE012345",
                           "00A0DE012345",
                           {{"ring.mid", "/saved/IPCL00A0DE012345/ring.mid"}}};
    // Every data file sent takes the saved handset's identifier in its name. Wireless and mail
    // come from the connected handset's fetched files, while ipcl, sys and tel come from the saved
    // folder. The saved melodies follow, and the end marker, named after its file name, closes the
    // list.
    EXPECT_EQ(
        UpdateSendTransfers(setup, fetched,
                            fs::path("/kit/MELODYWORK/ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ")),
        (std::vector<TransferEntry>{
            {"dat_wireless_00A0DE012345.ini", "/kit/DATA/dat_wireless_0123456789AB.ini"},
            {"dat_mail_00A0DE012345.ini", "/kit/DATA/dat_mail_0123456789AB.ini"},
            {"dat_ipcl_00A0DE012345.ini", "/saved/IPCL00A0DE012345/dat_ipcl_00A0DE012345.ini"},
            {"dat_sys_00A0DE012345.ini", "/saved/IPCL00A0DE012345/dat_sys_00A0DE012345.ini"},
            {"dat_tel_00A0DE012345.ini", "/saved/IPCL00A0DE012345/dat_tel_00A0DE012345.ini"},
            {"ring.mid", "/saved/IPCL00A0DE012345/ring.mid"},
            {"ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ", "/kit/MELODYWORK/ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ"}}));
    // Five data files plus one melody make 6 entries when there is no marker.
    EXPECT_EQ(UpdateSendTransfers(setup, fetched, std::nullopt).size(), 6u)
        << "without an end marker the list ends with the melodies";
}

// Each value names the handset it came from.
std::string Section(const char* section, const std::vector<std::string>& keys,
                    const std::string& from) {
    // Builds one INI section with CRLF line ends and every key set to `from`, so a merged file
    // shows for each key which handset its value came from.
    std::string text = std::string("[") + section + "]\r\n";
    for (const auto& key : keys) {
        text += key + "=" + from + "\r\n";
    }
    return text;
}

// A save from one handset merged into another's fetched files, wherever the
// kit lives.
TEST(SavedSetupMergeFiles, TheFetchedFilesTakeTheSavedSettings) {
    // The keys the fetched files carry, each valued "own".
    const std::vector<std::string> mailKeys{"version", "UserName", "POPServer", "POPPort"};
    const std::vector<std::string> wirelessKeys{
        "version",          "wireless[0].ssid",         "wireless[19].passkey",
        "wireless.DatRate", "wireless.ScanChannel[13]", "wireless.WirelessPort"};
    struct Case {
        const char* what;
        std::vector<std::string> savedMailKeys, savedWirelessKeys;
        std::string mail, wireless; // the fetched files after the merge
    };
    // When both sides carry every key, mail takes version, POPServer and POPPort from the save but
    // keeps UserName, and wireless takes version, DatRate, ScanChannel[13] and WirelessPort but
    // keeps the ssid and passkey. The leading comment line and the [Other] section stay as
    // fetched, with their CRLF ends. When the save lacks a key that would be taken, the fetched
    // value stays.
    const Case cases[] = {
        {"the same keys", mailKeys, wirelessKeys,
         "[Mail]\r\nversion=saved\r\nUserName=own\r\nPOPServer=saved\r\nPOPPort=saved\r\n"
         "[Other]\r\nx=1\r\n",
         "; the handset's own\r\n[Wireless]\r\nversion=saved\r\nwireless[0].ssid=own\r\n"
         "wireless[19].passkey=own\r\nwireless.DatRate=saved\r\n"
         "wireless.ScanChannel[13]=saved\r\nwireless.WirelessPort=saved\r\n"},
        // An earlier handset version wrote its files without some keys.
        {"keys the saved files lack",
         {"version", "POPServer"},
         {"version", "wireless.DatRate"},
         "[Mail]\r\nversion=saved\r\nUserName=own\r\nPOPServer=saved\r\nPOPPort=own\r\n"
         "[Other]\r\nx=1\r\n",
         "; the handset's own\r\n[Wireless]\r\nversion=saved\r\nwireless[0].ssid=own\r\n"
         "wireless[19].passkey=own\r\nwireless.DatRate=saved\r\n"
         "wireless.ScanChannel[13]=own\r\nwireless.WirelessPort=own\r\n"},
    };
    // Wherever the kit lives.
    for (const auto& c : cases)
        for (const std::string& programFolder : test::kProgramFolderNames) {
            SCOPED_TRACE(programFolder);
            test::TempDir dir(programFolder);
            // The saved folder's wireless and mail files are then rewritten to hold only the
            // case's keys, each valued "saved".
            const fs::path saved = SavedFolder(dir, "IPCL00A0DE012345", "00A0DE012345");
            std::ofstream(saved / "dat_mail_00A0DE012345.ini", std::ios::binary)
                << Section("Mail", c.savedMailKeys, "saved");
            std::ofstream(saved / "dat_wireless_00A0DE012345.ini", std::ios::binary)
                << Section("Wireless", c.savedWirelessKeys, "saved");
            // The fetched entries leave their handset names empty, so only their paths are given
            // to the merge.
            const std::vector<TransferEntry> fetched{
                {"", dir.path() / "dat_wireless_0123456789AB.ini"},
                {"", dir.path() / "dat_mail_0123456789AB.ini"}};
            dir.Write("dat_wireless_0123456789AB.ini",
                      "; the handset's own\r\n" + Section("Wireless", wirelessKeys, "own"));
            dir.Write("dat_mail_0123456789AB.ini",
                      Section("Mail", mailKeys, "own") + "[Other]\r\nx=1\r\n");

            // The merge works from the setup that the folder check returns.
            const auto setup = CheckSavedFolder(saved).setup;
            ASSERT_TRUE(setup) << c.what;
            // MergeSavedSetup only builds the merged texts, and WriteMergedSetup writes them over
            // the fetched files. That is why a merge can succeed and the write still fail.
            const auto merged = MergeSavedSetup(*setup, fetched);
            ASSERT_TRUE(merged) << c.what;
            ASSERT_TRUE(WriteMergedSetup(*merged, fetched)) << c.what;
            EXPECT_EQ(dir.Read("dat_mail_0123456789AB.ini"), c.mail) << c.what;
            EXPECT_EQ(dir.Read("dat_wireless_0123456789AB.ini"), c.wireless) << c.what;
            EXPECT_EQ(dir.MadeOutside(), std::vector<fs::path>{});
        }
}

TEST(SavedSetupMergeFiles, AFileThatCannotBeReadOrRewrittenStopsTheMerge) {
    struct Case {
        const char* what;
        std::optional<std::string> fetchedMail; // nothing: the fetch left no file
        bool readable;                          // else: read, but cannot be rewritten
    };
    const Case cases[] = {
        {"no mail section", "no mail section\r\n", true},
        {"no mail file", std::nullopt, false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const fs::path saved = SavedFolder(dir, "IPCL00A0DE012345", "00A0DE012345");
        const auto setup = CheckSavedFolder(saved).setup;
        ASSERT_TRUE(setup);
        const std::string wireless = "[Wireless]\r\nwireless.DatRate=3\r\n";
        dir.Write("w.ini", wireless);
        if (c.fetchedMail) {
            dir.Write("m.ini", *c.fetchedMail);
        }
        const std::vector<TransferEntry> fetched{{"", dir.path() / "w.ini"},
                                                 {"", dir.path() / "m.ini"}};
        const auto merged = MergeSavedSetup(*setup, fetched);
        EXPECT_EQ(merged.has_value(), c.readable) << c.what;
        if (merged) {
            EXPECT_FALSE(WriteMergedSetup(*merged, fetched)) << c.what;
        }
        // In both cases the wireless file stays byte for byte as fetched, so one failing file does
        // not leave the other rewritten.
        EXPECT_EQ(dir.Read("w.ini"), wireless)
            << c.what << ": the wireless file is left as fetched";
        if (c.fetchedMail) {
            EXPECT_EQ(dir.Read("m.ini"), *c.fetchedMail) << c.what;
        }
    }
}

// The earlier save in the handset's folder: two data files and a melody the
// handset may no longer have.
fs::path EarlierSave(const test::TempDir& dir) {
    // The sys file is overwritten with "earlier" and old.mid is added, so later reads show whether
    // this save was kept, restored or replaced whole.
    const fs::path folder = SavedFolder(dir, "IPCL0123456789AB", "0123456789AB");
    dir.Write("IPCL0123456789AB/dat_sys_0123456789AB.ini", "earlier");
    WriteMelody(folder, "old.mid", 10);
    return folder;
}

// What the folder check takes from the handset's folder (nothing: refused).
std::optional<SavedSetup> Checked(const fs::path& folder) {
    return CheckSavedFolder(folder).setup;
}

// A save is built in a sibling folder and swapped in by Commit, or dropped by Rollback. This test
// covers one run of each.
TEST(HandsetFolderSave, TheNewSaveIsBuiltBesideAndReplacesTheEarlierOneOnlyWhenComplete) {
    test::TempDir dir;
    const fs::path folder = EarlierSave(dir);
    const auto earlier = Checked(folder);
    ASSERT_TRUE(earlier);

    // Given with a trailing separator, the partial folder is still the sibling named after the
    // handset folder plus ".partial".
    HandsetFolderSave failed(folder / "");
    ASSERT_TRUE(failed.Begin());
    EXPECT_EQ(failed.partial(), dir.path() / "IPCL0123456789AB.partial");
    // Begin makes the sibling folder and leaves it empty.
    EXPECT_TRUE(fs::is_empty(failed.partial())) << "the new save starts empty";
    dir.Write("IPCL0123456789AB.partial/dat_wireless_0123456789AB.ini", "part of the new save");
    EXPECT_EQ(Checked(folder), earlier) << "the earlier save stays whole while the fetch runs";
    // The ".partial" suffix breaks the folder name rule, so the save being built never passes the
    // folder check.
    EXPECT_FALSE(Checked(failed.partial())) << "the save being built is never taken for one";
    // Rollback removes the partial folder and leaves the earlier save as it was.
    failed.Rollback();
    EXPECT_EQ(Checked(folder), earlier);
    EXPECT_EQ(dir.Read("IPCL0123456789AB/dat_sys_0123456789AB.ini"), "earlier");
    EXPECT_FALSE(fs::exists(failed.partial()));

    HandsetFolderSave done(folder);
    ASSERT_TRUE(done.Begin());
    // Fills the partial folder with a complete save, then marks its sys file "new" so the commit
    // can be seen.
    SavedFolder(dir, "IPCL0123456789AB.partial", "0123456789AB");
    dir.Write("IPCL0123456789AB.partial/dat_sys_0123456789AB.ini", "new");
    // Commit puts the partial folder in place of the handset folder as a whole. old.mid, which the
    // new save lacks, is gone, and no partial or other folder is left beside it.
    ASSERT_TRUE(done.Commit());
    EXPECT_EQ(dir.Read("IPCL0123456789AB/dat_sys_0123456789AB.ini"), "new");
    EXPECT_FALSE(fs::exists(folder / "old.mid")) << "the new save replaces the earlier one whole";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "nothing else is left";
}

// A run killed in the middle of a save runs no clean-up at all: what it left
// is the earlier save as it was, which still passes the folder check, and a
// partial folder that the next save drops. A run that ended between the two
// renames of the swap left the earlier save aside; the next save puts it back.
TEST(HandsetFolderSave, ARunThatEndedInTheMiddleLeavesTheEarlierSaveWhole) {
    struct Case {
        const char* what;
        // Each case leaves behind what a stopped run would, without calling Rollback or Commit.
        std::function<void(const test::TempDir&, const fs::path& folder)> leftBehind;
    };
    const Case cases[] = {
        {"killed during the fetch",
         [](const test::TempDir& dir, const fs::path& folder) {
             HandsetFolderSave killed(folder);
             ASSERT_TRUE(killed.Begin());
             // All five data files fetched, the melodies not yet.
             SavedFolder(dir, "IPCL0123456789AB.partial", "0123456789AB");
         }},
        {"killed between the renames of the swap",
         [](const test::TempDir&, const fs::path& folder) {
             // ReplacedFolderAside gives the name the swap moves the earlier save to. Renaming
             // here reproduces the state after only the first rename.
             fs::rename(folder, ReplacedFolderAside(folder));
         }},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const fs::path folder = EarlierSave(dir);
        const auto earlier = Checked(folder);
        c.leftBehind(dir, folder);
        // In the swap case the handset folder is gone, so only the fetch case can be checked
        // before the next save.
        if (fs::exists(folder)) {
            EXPECT_EQ(Checked(folder), earlier) << c.what;
        }

        HandsetFolderSave next(folder);
        // After the next Begin, the earlier save is back under its own name and the partial folder
        // is empty, whichever of the two states was left.
        ASSERT_TRUE(next.Begin()) << c.what;
        EXPECT_EQ(Checked(folder), earlier) << c.what;
        EXPECT_EQ(dir.Read("IPCL0123456789AB/dat_sys_0123456789AB.ini"), "earlier") << c.what;
        EXPECT_TRUE(fs::exists(folder / "old.mid")) << c.what;
        EXPECT_TRUE(fs::is_empty(next.partial())) << c.what << ": the new save starts empty";
        next.Rollback();
        // After Rollback only the handset folder remains, with no partial or aside folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << c.what;
    }
}

} // namespace
} // namespace kit
