// The options page's rules: file names and kinds, save-file names, the row
// mixes each batch accepts with its message, the order of the blocks it
// queues and the arguments with which handsets go to Cordivo.

#include "common/text/cp932.h"
#include "skyvane/forms/options_form.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "tests/support/command_words.h"
#include "tests/support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skyvane {
namespace {

// Each case pairs one name with its five expected answers. In this table an invalid name is never
// counted as any kind. The extension test ignores case (TXT, Txt and IMG all match) and the
// handset-data test does not (DAT_SYS_ fails while dat_sys_ and dat_tel_ pass). One name can be
// both txt and handset data.
TEST(OptionFileName, NameRuleAndKinds) {
    struct Case {
        std::string name;
        bool valid, txt, ipc, img, handsetData;
    };
    // The two length cases set the limit at 32 bytes: 28 letters plus ".txt" is 32 and passes,
    // while 29 plus ".txt" is 33 and fails. The last four cases show that a parent step, a
    // backslash, a drive colon or a name of only dots is refused.
    const Case cases[] = {
        {"AP200080c8123456.txt", true, true, false, false, false},
        {"ST0080c8123456.TXT", true, true, false, false, false},
        {"scenario.Txt", true, true, false, false, false},
        {"atxt", true, true, false, false, false}, // no dot in the comparison
        {"IPCL_V2.ipc", true, false, true, false, false},
        {"ap.IMG", true, false, false, true, false},
        {"dat_sys_0123456789AB.ini", true, false, false, false, true},
        {"dat_tel_x.txt", true, true, false, false, true},
        {"DAT_SYS_0123456789AB.ini", true, false, false, false, false}, // plain, case counts
        {"", false, false, false, false, false},
        {"AP 1.txt", false, false, false, false, false},            // a blank
        {kit::Sjis("倉庫.txt"), false, false, false, false, false}, // a Japanese character
        {"a\x7F.txt", false, false, false, false, false},
        {std::string(28, 'a') + ".txt", true, true, false, false, false}, // 32 bytes
        {std::string(29, 'a') + ".txt", false, false, false, false, false},
        {"../AP1.txt", false, false, false, false, false}, // never a path
        {"sub\\AP1.txt", false, false, false, false, false},
        {"C:AP1.txt", false, false, false, false, false},
        {"..", false, false, false, false, false},
    };
    // Streaming the name onto each expectation shows which case failed, since the loop reports no
    // index.
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidOptionFileName(c.name), c.valid) << c.name;
        EXPECT_EQ(HasOptionExtension(c.name, "txt"), c.txt) << c.name;
        EXPECT_EQ(HasOptionExtension(c.name, "ipc"), c.ipc) << c.name;
        EXPECT_EQ(HasOptionExtension(c.name, "img"), c.img) << c.name;
        EXPECT_EQ(IsHandsetDataFileName(c.name), c.handsetData) << c.name;
    }
    // IsRefusedOptionCharacter filters single keystrokes and is narrower than the name rule.
    // Blanks, tab and DEL (127) are stopped while typing, and backspace must pass so editing still
    // works. A non-ASCII character passes here and is refused only when the whole name is checked.
    EXPECT_TRUE(IsRefusedOptionCharacter(U' '));
    EXPECT_TRUE(IsRefusedOptionCharacter(U'\t'));
    EXPECT_TRUE(IsRefusedOptionCharacter(127));
    EXPECT_FALSE(IsRefusedOptionCharacter(U'\b')) << "backspace still works";
    EXPECT_FALSE(IsRefusedOptionCharacter(U'!'));
    EXPECT_FALSE(IsRefusedOptionCharacter(U'倉')) << "refused by the name rule, not while typing";
}

// A save-file name is a kind prefix, the twelve-digit MAC and ".txt". An AP2 row gets the prefix
// AP20, so AP2 with 0080c8123456 gives AP200080c8123456.txt. A kind such as "--" falls back to the
// same AP20 prefix, while AP and ST keep their own kind text.
TEST(OptionFileName, SaveFileNamesAndTheFileOfTheEdit) {
    EXPECT_EQ(SaveFileName("AP2", "0080c8123456"), "AP200080c8123456.txt");
    EXPECT_EQ(SaveFileName("AP", "0080c8123456"), "AP0080c8123456.txt");
    EXPECT_EQ(SaveFileName("ST", "0080c8123456"), "ST0080c8123456.txt");
    EXPECT_EQ(SaveFileName("--", "0080c8123456"), "AP200080c8123456.txt");

    // When the edit still shows the chosen file's name, FileOfEdit returns the chosen file itself,
    // path included, even though that path lies outside /kit.
    const ChosenFile chosen{"dat_sys_0123456789AB.ini",
                            "/saves/IPCL0123456789AB/dat_sys_0123456789AB.ini"};
    EXPECT_EQ(FileOfEdit("dat_sys_0123456789AB.ini", chosen, "/kit"), chosen);
    // A name typed over the chosen one is looked for in the program folder,
    // whatever that is called.
    for (const std::string& folder : kit::test::kProgramFolderNames) {
        // Any other name is joined to the program folder, so the expected path is program / name
        // for every folder spelling in kProgramFolderNames.
        const auto program = kit::PathFromUtf8("/home/" + folder);
        EXPECT_EQ(FileOfEdit("AP1.txt", chosen, program),
                  (ChosenFile{"AP1.txt", program / "AP1.txt"}))
            << folder;
    }
    // A name that cannot name a file there has no path (the batch refuses it).
    EXPECT_EQ(FileOfEdit("", ChosenFile{}, "/kit"), (ChosenFile{"", {}}));
    EXPECT_EQ(FileOfEdit("../AP1.txt", ChosenFile{}, "/kit"), (ChosenFile{"../AP1.txt", {}}));
}

DeviceRow Row(const std::string& kind, int n) {
    DeviceRow row;
    row.text[kColumnKindName] = kit::Sjis(kind);
    row.text[kColumnIp] = "10.0.0." + std::to_string(n);
    row.text[kColumnMac] = "00804512000" + std::to_string(n);
    row.text[kColumnUser] = "user" + std::to_string(n);
    row.text[kColumnPassword] = "pw" + std::to_string(n);
    return row;
}

// Every block the queue posts when each device succeeds, written as
// "<code> <kind> <ip> <file> <wait>" (firmware: "fw <mac> <ip> <file> <wait>").
std::vector<std::string> Drain(BatchQueue& queue) {
    // Start returns the first posts. Each pass answers only the front post with a success and
    // replaces the list with the posts OnResult returns, so the loop follows the queue until it
    // posts nothing more.
    std::vector<std::string> posted;
    auto posts = queue.Start();
    while (!posts.empty()) {
        const MessageBlock& block = *posts.front().block;
        std::string ip;
        // A console block reads "save" when its code is kStartSaveSettings and "restore" for any
        // other code, followed by kind, IP, file name and the restart-wait flag.
        if (const auto* console = std::get_if<ConsoleRequest>(&block.request)) {
            ip = console->ip;
            posted.push_back((block.code == code::kStartSaveSettings ? "save " : "restore ") +
                             std::to_string(console->kind) + " " + ip + " " + console->fileName +
                             " " + std::to_string(console->waitForRestart));
        } else if (const auto* firmware = std::get_if<FirmwareRequest>(&block.request)) {
            ip = firmware->ip;
            posted.push_back("fw " + firmware->mac + " " + ip + " " + firmware->server + " " +
                             firmware->imagePath + " " + firmware->fileName + " " +
                             std::to_string(firmware->waitForRestart));
        }
        // The reply code is code::ResultOf of the posted code, and its text is the device IP, as
        // the operations' own results carry it.
        MessageBlock result;
        result.code = code::ResultOf(block.code);
        result.ok = true;
        result.text = ip;
        posts = queue.OnResult(result).posts;
    }
    return posted;
}

enum class Batch { Save, Update, Firmware };

// message is 0 when the page accepts the mix and otherwise the msg id it shows. The vector of word
// lists holds the expected argument words of each handset hand-over, blocks holds the expected
// Drain lines, and progressText is the msg id of the progress text or 0.
struct MixCase {
    const char* what;
    Batch batch;
    std::vector<std::string> kinds; // the selected rows, numbered from 1 in list order
    std::string file;
    int message;
    std::vector<std::vector<std::string>> cordivo;
    std::vector<std::string> blocks;
    int progressText;
};

// Rows are filled completely before any pointer is taken, since a later push_back could move them
// and leave SelectedRows pointing at freed rows. Entry i of kinds gets number i + 1, so its IP
// ends in i + 1.
void RunMixes(const std::vector<MixCase>& cases) {
    kit::SharedSettings settings;
    settings.serverAddress = "10.0.0.200";
    settings.imagePath = "fw";
    for (const auto& c : cases) {
        std::vector<DeviceRow> rows;
        for (std::size_t i = 0; i < c.kinds.size(); ++i)
            rows.push_back(Row(c.kinds[i], static_cast<int>(i) + 1));
        SelectedRows selected;
        for (const auto& row : rows)
            selected.push_back(&row);
        // Every mix uses SaveOrFirmwareFailureStops. Drain answers every block with success, so
        // the stop rule never comes into play here.
        BatchQueue queue(SaveOrFirmwareFailureStops);
        // The name is CP932 text; a name that cannot name a file has no path.
        const ChosenFile file{c.file, kit::FileInFolder("/saves", c.file).value_or("")};
        OptionsBatch batch;
        switch (c.batch) {
        case Batch::Save:
            batch = PlanSaveBatch(selected, queue);
            break;
        case Batch::Update:
            // The update is planned with /saves/ as the program folder, the same folder the chosen
            // files are in, so console files are not refused as coming from elsewhere.
            batch = PlanUpdateBatch(selected, file, "/saves/", queue);
            break;
        case Batch::Firmware:
            batch = PlanFirmwareBatch(selected, file, settings, queue);
            break;
        }
        EXPECT_EQ(batch.message, c.message) << c.what;
        std::vector<std::vector<std::string>> cordivo;
        for (const auto& handOver : batch.handsets) {
            const auto words = kit::test::CommandWords(handOver.arguments);
            EXPECT_EQ(handOver.ip, words.at(1)) << c.what;
            cordivo.push_back(words);
        }
        EXPECT_EQ(cordivo, c.cordivo) << c.what;
        // Drain runs after the plan; a refused mix queues nothing, so Drain returns an empty list
        // for it.
        EXPECT_EQ(Drain(queue), c.blocks) << c.what;
        EXPECT_EQ(batch.progressText, c.progressText) << c.what;
    }
}

// In the first mix, rows 1-5 are AP2, IPCL, ST, AP, IPCL. The IPCL rows 2 and 5 leave as
// hand-overs carrying their MACs. Rows 1, 3 and 4 are saved in list order with kinds 8, 2 and 1,
// under names such as AP20008045120001.txt, and only the last block, row 4, waits for the restart.
// With handsets only, nothing is queued and there is no progress text.
TEST(OptionsBatches, Save) {
    RunMixes({
        {"handsets first, then every other row in list order",
         Batch::Save,
         {"AP2", "IPCL", "ST", "AP", "IPCL"},
         "",
         0,
         {{"3", "10.0.0.2", "008045120002"}, {"3", "10.0.0.5", "008045120005"}},
         {"save 8 10.0.0.1 AP20008045120001.txt 0", "save 2 10.0.0.3 ST008045120003.txt 0",
          "save 1 10.0.0.4 AP008045120004.txt 1"},
         msg::kSavingSettings},
        {"handsets only", Batch::Save, {"IPCL"}, "", 0, {{"3", "10.0.0.1", "008045120001"}}, {}, 0},
        {"nothing selected", Batch::Save, {}, "", msg::kSelectDevice, {}, {}, 0},
    });
}

// The file name decides which rows may take it, and any selected row outside that set refuses the
// whole batch. A dat_sys_ file goes to handsets only and an AP20 file to AP2 rows only. An AP file
// goes to AP and ST rows, with the stations queued first, and an ST file refuses AP2 and handset
// rows. A txt name with no kind prefix goes to the non-handset rows and leaves the handset out
// without a message. A name that fails the name rule, or a console file that is not txt, gives the
// bad-file-name message.
TEST(OptionsBatches, Update) {
    const int k61223 = msg::kDeviceNotAllowed;
    const int k112 = msg::kBadFileName;
    const int k108 = msg::kSelectDevice;
    const std::string data = "dat_sys_0123456789AB.ini";
    RunMixes({
        {"a handset data file to handsets",
         Batch::Update,
         {"IPCL", "IPCL"},
         data,
         0,
         {{"4", "10.0.0.1", "path:/saves/" + data}, {"4", "10.0.0.2", "path:/saves/" + data}},
         {},
         0},
        {"a handset data file with an access point",
         Batch::Update,
         {"IPCL", "AP"},
         data,
         k61223,
         {},
         {},
         0},
        {"a handset data file without handsets", Batch::Update, {}, data, k108, {}, {}, 0},
        {"AP20 to AP2 rows",
         Batch::Update,
         {"AP2", "AP2"},
         "AP20x.txt",
         0,
         {},
         {"restore 8 10.0.0.1 AP20x.txt 0", "restore 8 10.0.0.2 AP20x.txt 1"},
         msg::kUpdatingSettings},
        {"AP20 with an AP", Batch::Update, {"AP2", "AP"}, "AP20x.txt", k61223, {}, {}, 0},
        {"AP20 with a handset", Batch::Update, {"AP2", "IPCL"}, "AP20x.TXT", k61223, {}, {}, 0},
        {"AP to stations first, then access points",
         Batch::Update,
         {"AP", "ST", "AP", "ST"},
         "AP1.txt",
         0,
         {},
         {"restore 2 10.0.0.2 AP1.txt 0", "restore 2 10.0.0.4 AP1.txt 0",
          "restore 1 10.0.0.1 AP1.txt 0", "restore 1 10.0.0.3 AP1.txt 1"},
         msg::kUpdatingSettings},
        {"ST with an AP2", Batch::Update, {"ST", "AP2"}, "ST1.txt", k61223, {}, {}, 0},
        {"ST with a handset", Batch::Update, {"IPCL", "ST"}, "ST1.txt", k61223, {}, {}, 0},
        {"a txt name without a kind word goes to the operations",
         Batch::Update,
         {"AP2", "IPCL"},
         "scenario.txt",
         0,
         {},
         {"restore 8 10.0.0.1 scenario.txt 1"},
         msg::kUpdatingSettings},
        {"not txt", Batch::Update, {"AP"}, "AP1.ini", k112, {}, {}, 0},
        {"a blank", Batch::Update, {"AP"}, "AP 1.txt", k112, {}, {}, 0},
        {"a Japanese character",
         Batch::Update,
         {"IPCL"},
         kit::Sjis("dat_sys_倉.ini"),
         k112,
         {},
         {},
         0},
        {"no file", Batch::Update, {"AP"}, "", k112, {}, {}, 0},
        {"AP file, nothing selected", Batch::Update, {}, "AP1.txt", k108, {}, {}, 0},
        {"AP file, only handsets", Batch::Update, {"IPCL"}, "AP1.txt", k61223, {}, {}, 0},
    });
}

// The consoles read a save file from the program folder by its name alone: a
// file chosen in another folder is refused, even (above all) when the program
// folder holds one of the same name.
TEST(OptionsBatches, AnUpdateTakesAccessPointFilesFromTheProgramFolderOnly) {
    // Each spelling of the program folder gets its own temporary folder, with a sibling named
    // elsewhere under the same root.
    for (const std::string& folderName : kit::test::kProgramFolderNames) {
        SCOPED_TRACE(folderName);
        const kit::test::TempDir dir(folderName);
        // Appending an empty part gives program a trailing separator, and one case spells the same
        // folder with a "." step. These cases pass only if all the spellings count as the same
        // folder.
        const std::filesystem::path program = dir.path() / "";
        const std::filesystem::path elsewhere = dir.root() / "elsewhere";
        std::filesystem::create_directories(elsewhere);
        // Both folders hold an AP1.txt with different contents, so only the path, never the name
        // alone, can tell the cases apart.
        dir.Write("AP1.txt", "the program folder's");
        std::ofstream(elsewhere / "AP1.txt") << "the chosen one";
        struct Case {
            const char* what;
            std::vector<std::string> kinds;
            ChosenFile file;
            int message;
            std::size_t blocks;
            std::size_t handsets;
        };
        // A handset data file is accepted from any folder. An empty selection gives 108 rather
        // than 61228, even for a file chosen elsewhere. Only counts are compared: blocks from
        // Drain and hand-overs from the plan.
        const Case cases[] = {
            {"typed", {"AP", "ST"}, FileOfEdit("AP1.txt", {}, program), 0, 2, 0},
            {"chosen in the program folder",
             {"AP"},
             {"AP1.txt", dir.path() / "." / "AP1.txt"},
             0,
             1,
             0},
            {"chosen elsewhere", {"AP", "ST"}, {"AP1.txt", elsewhere / "AP1.txt"}, 61228, 0, 0},
            {"chosen elsewhere for an AP2",
             {"AP2"},
             {"AP20x.txt", elsewhere / "AP20x.txt"},
             61228,
             0,
             0},
            {"a handset's saved set-up from anywhere",
             {"IPCL"},
             {"dat_sys_0123456789AB.ini", elsewhere / "dat_sys_0123456789AB.ini"},
             0,
             0,
             1},
            {"nothing for the consoles", {}, {"AP1.txt", elsewhere / "AP1.txt"}, 108, 0, 0},
        };
        for (const auto& c : cases) {
            std::vector<DeviceRow> rows;
            for (std::size_t i = 0; i < c.kinds.size(); ++i)
                rows.push_back(Row(c.kinds[i], static_cast<int>(i) + 1));
            SelectedRows selected;
            for (const auto& row : rows)
                selected.push_back(&row);
            // UpdateFailureStops is the update rule, but Drain answers every block with success,
            // so the rule is not exercised here.
            BatchQueue queue(UpdateFailureStops);
            const OptionsBatch batch = PlanUpdateBatch(selected, c.file, program, queue);
            EXPECT_EQ(batch.message, c.message) << c.what;
            EXPECT_EQ(Drain(queue).size(), c.blocks) << c.what;
            EXPECT_EQ(batch.handsets.size(), c.handsets) << c.what;
        }
    }
    // The message for a file chosen elsewhere is pinned to its exact CP932 text.
    EXPECT_EQ(SkyvaneStrings().Text(msg::kFileElsewhere),
              kit::Sjis("無線ｱｸｾｽﾎﾟｲﾝﾄ・無線ｽﾃｰｼｮﾝの設定ファイルはプログラムフォルダにあるものを"
                        "指定してください。"));
}

// An .ipc file goes only to handsets, and a station beside them refuses it; v.IPC shows the
// extension test ignores case. Its hand-over words are a leading 2, the IP, the path and the bare
// name. An .img file goes to AP, ST and AP2 rows alike as firmware blocks, and only the last
// waits. Any other extension is a bad file name.
TEST(OptionsBatches, Firmware) {
    RunMixes({
        {"a program to handsets",
         Batch::Firmware,
         {"IPCL"},
         "IPCL_V2.ipc",
         0,
         {{"2", "10.0.0.1", "path:/saves/IPCL_V2.ipc", "IPCL_V2.ipc"}},
         {},
         0},
        {"a program with a station",
         Batch::Firmware,
         {"IPCL", "ST"},
         "v.IPC",
         msg::kDeviceNotAllowed,
         {},
         {},
         0},
        {"a program, no handset", Batch::Firmware, {}, "v.ipc", msg::kSelectDevice, {}, {}, 0},
        {"an image to every row",
         Batch::Firmware,
         {"AP", "ST", "AP2"},
         "ap.img",
         0,
         {},
         {"fw 008045120001 10.0.0.1 10.0.0.200 fw ap.img 0",
          "fw 008045120002 10.0.0.2 10.0.0.200 fw ap.img 0",
          "fw 008045120003 10.0.0.3 10.0.0.200 fw ap.img 1"},
         msg::kUpdatingFirmware},
        {"an image, nothing selected",
         Batch::Firmware,
         {},
         "ap.img",
         msg::kSelectDevice,
         {},
         {},
         0},
        {"any other name", Batch::Firmware, {"AP"}, "AP1.txt", msg::kBadFileName, {}, {}, 0},
    });
}

// UpdateFailureStops stops a batch when an AP or AP2 row fails and lets it continue past a failed
// ST. SaveOrFirmwareFailureStops continues past a failure of any of the four kinds.
TEST(OptionsBatches, AFailedAccessPointStopsOnlyAnUpdate) {
    const BatchRow ap{"10.0.0.1", "AP"}, ap2{"10.0.0.2", "AP2"}, st{"10.0.0.3", "ST"},
        handset{"10.0.0.4", "IPCL"};
    EXPECT_TRUE(UpdateFailureStops(ap, msg::kNetworkFailed));
    EXPECT_TRUE(UpdateFailureStops(ap2, msg::kNetworkFailed));
    EXPECT_FALSE(UpdateFailureStops(st, msg::kNetworkFailed));
    for (const auto& row : {ap, ap2, st, handset})
        EXPECT_FALSE(SaveOrFirmwareFailureStops(row, msg::kNetworkFailed)) << row.kind;
}

} // namespace
} // namespace skyvane
