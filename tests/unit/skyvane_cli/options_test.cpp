// "skyvane-cli options": its command line and its session against a search
// result, a stand-in for Cordivo and the results the test gives each block.

#include "common/text/cp932.h"
#include "session_driver.h"
#include "skyvane/cli/cli_options.h"
#include "skyvane/cli/options_session.h"
#include "skyvane/forms/page_messages.h"
#include "tests/support/command_words.h"
#include "tests/support/device_records.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace skyvane::cli {
namespace {

using test::AnswerEachBlock;
using test::BatchResult;
using test::Message;
using test::SearchFound;
using test::Words;

// Each line is split at blanks and only whether ParseOptions yields options is compared, with the
// parser's error shown on a mismatch. Save takes no --file, while update and firmware need one;
// restore, --wait, a second --file and a three-part address are all refused.
TEST(OptionsCommandLine, AcceptsAndRejects) {
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"options save --select 10.0.0.1,10.0.0.2", true},
        {"--settings x.ini --verbose options update --file /saves/AP1.txt --select 10.0.0.1", true},
        {"options firmware --file ap.img --select 10.0.0.1", true},
        {"--verbose encrypt --band a --type none --select 10.0.0.1", true},
        {"options save --file AP1.txt --select 10.0.0.1", false},
        {"options update --select 10.0.0.1", false},
        {"options firmware --file ap.img", false},
        {"options restore --file AP1.txt --select 10.0.0.1", false},
        {"options", false},
        {"options save --select 10.0.0.1 --wait", false},
        {"options update --file a.txt --file b.txt --select 10.0.0.1", false},
        {"options save --select 10.0.0", false},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseOptions(Words(c.line));
        EXPECT_EQ(parsed.options.has_value(), c.ok) << c.line << ": " << parsed.error;
    }

    // The folders may have any name; the file's own name is CP932 text. (On
    // Windows "/saves" lies on the current drive.)
    for (const std::string& folder : kit::test::kProgramFolderNames) {
        SCOPED_TRACE(folder);
        const auto update =
            ParseOptions({"options", "update", "--file", "/saves/" + folder + "/倉.txt", "--select",
                          "10.0.0.2,10.0.0.1,10.0.0.2"});
        // ASSERT_TRUE ends the whole test on failure, since the lines after it dereference
        // options.
        ASSERT_TRUE(update.options) << update.error;
        EXPECT_EQ(update.options->command, Options::Command::Options);
        // The file pairs the bare name in CP932 with the absolute path built from the UTF-8 text,
        // so only the name, not the folder, has to fit CP932.
        EXPECT_EQ(update.options->optionsBatch,
                  (OptionsCommand{OptionsCommand::Batch::Update,
                                  {kit::Sjis("倉.txt"), std::filesystem::absolute(kit::PathFromUtf8(
                                                            "/saves/" + folder + "/倉.txt"))},
                                  {"10.0.0.2", "10.0.0.1"}}));
    }
    EXPECT_FALSE(
        ParseOptions(Words("options update --file /saves/café.txt --select 10.0.0.1")).options)
        << "a name the devices cannot be told";
    // A relative path is taken from the current folder, as a file dialog gives it.
    const auto relative = ParseOptions(Words("options firmware --file v.ipc --select 10.0.0.1"));
    ASSERT_TRUE(relative.options);
    // The relative name is resolved against the working directory at parse time, so this compares
    // equal only while that directory stays the same.
    EXPECT_EQ(relative.options->optionsBatch.file.path, std::filesystem::current_path() / "v.ipc");
}

using skyvane::test::Device;

// List order: AP 10.0.0.21, AP2 10.0.0.41, ST 10.0.0.31, IPCL 10.0.0.51 and 10.0.0.52.
const std::vector<DeviceRecord> kDevices = {
    Device(kKindStation, "10.0.0.31", "0080451200c1"),
    Device(kKindHandset, "10.0.0.52", "0080451200d2"),
    Device(kKindDualBandAccessPoint, "10.0.0.41", "0080451200b1"),
    Device(kKindHandset, "10.0.0.51", "0080451200d1"),
    Device(kKindAccessPoint, "10.0.0.21", "0080451200a1")};

// An exit code of 1 from the handset program is what the session counts as success. With it the
// "all OK" case prints OK, while an exit of -2, a default ProgramEnd and a crash each give NG.
const kit::ProgramEnd kCordivoOk = kit::ProgramEnd::Exited(1);

// Every run of Cordivo ends with `cordivoEnd`; the user presses Ctrl-C during
// run number `interruptedRun` (counted from 0), if any.
struct SessionRun {
    // The lambda takes the place of starting the handset program: it records each run's words and
    // the posted count, then returns the fixed end and the interrupted flag. It captures this, so
    // out, err and the vectors are declared, and therefore built, before session.
    SessionRun(OptionsCommand command, kit::ProgramEnd cordivoEnd,
               std::optional<std::size_t> interruptedRun = std::nullopt)
        : session(
              std::move(command), Settings(),
              [this, cordivoEnd, interruptedRun](const kit::CommandArguments& arguments) {
                  // Because it is read before push_back, cordivo.size() is the index of the
                  // current run. With interruptedRun 0, the first run, met while cordivo is still
                  // empty, is the one reported as interrupted.
                  const bool interrupted = interruptedRun == cordivo.size();
                  cordivo.push_back(kit::test::CommandWords(arguments));
                  postedBeforeCordivo.push_back(posted.size());
                  return CordivoRun{cordivoEnd, interrupted};
              },
              out, err) {}

    // programDirectory matches the /saves/ prefix that Command gives every file, so those files
    // count as inside the program folder; the /elsewhere/ case is refused with exit code 2.
    static kit::SharedSettings Settings() {
        kit::SharedSettings settings;
        settings.serverAddress = "10.0.0.200";
        settings.programDirectory = "/saves/";
        return settings;
    }

    // If Begin already ends the session, its code is returned and no search is fed. Otherwise the
    // fixed search result is fed and the n-th posted block gets results[n] as (ok, message); too
    // few results make AnswerEachBlock fail and return nullopt.
    std::optional<int> Go(std::vector<std::pair<bool, int>> results = {}) {
        SessionStep step = session.Begin();
        if (step.exitCode)
            return step.exitCode;
        step = session.OnResult(*SearchFound(kDevices));
        return AnswerEachBlock(
            session, std::move(step), results.size(),
            [&](const MessageBlock& block, std::size_t n) {
                // Save and update blocks carry a ConsoleRequest and firmware blocks carry a
                // FirmwareRequest; std::get throws on any other kind.
                std::string ip;
                if (const auto* console = std::get_if<ConsoleRequest>(&block.request))
                    ip = console->ip;
                else
                    ip = std::get<FirmwareRequest>(block.request).ip;
                posted.push_back(ip);
                return BatchResult(block.code, ip, results[n].first, results[n].second);
            });
    }

    std::ostringstream out, err;
    std::vector<std::vector<std::string>> cordivo;
    std::vector<std::size_t> postedBeforeCordivo;
    std::vector<std::string> posted;
    OptionsSession session;
};

OptionsCommand Command(OptionsCommand::Batch batch, std::vector<std::string> ips,
                       std::string name = {}) {
    return {batch, {name, kit::PathFromUtf8("/saves/" + name)}, std::move(ips)};
}

TEST(OptionsSession, SaveRunsHandsetsThroughCordivoFirst) {
    SessionRun run(
        Command(OptionsCommand::Batch::Save, {"10.0.0.31", "10.0.0.51", "10.0.0.21", "10.0.0.52"}),
        kCordivoOk);
    EXPECT_EQ(run.Go({{false, 105}, {true, 0}}), 1);
    EXPECT_EQ(run.cordivo,
              (std::vector<std::vector<std::string>>{{"3", "10.0.0.51", "0080451200d1"},
                                                     {"3", "10.0.0.52", "0080451200d2"}}));
    EXPECT_EQ(run.postedBeforeCordivo, (std::vector<std::size_t>{0, 0}))
        << "no block goes out before the handsets are done";
    EXPECT_EQ(run.posted, (std::vector<std::string>{"10.0.0.21", "10.0.0.31"}));
    EXPECT_EQ(run.out.str(), "10.0.0.51 IPCL OK\n10.0.0.52 IPCL OK\n10.0.0.21 AP NG\n"
                             "10.0.0.31 ST OK\n");
    EXPECT_NE(run.err.str().find(Message(105)), std::string::npos);
}

// Exit code 0 means every device was OK, 1 that a device failed, went unreached or was not found,
// and 2 that the command was refused before any device line. "-" marks an unreached device,
// because update and firmware stop at their first NG.
TEST(OptionsSession, ExitCodesAndMessages) {
    using Batch = OptionsCommand::Batch;
    struct Case {
        const char* name;
        OptionsCommand command;
        kit::ProgramEnd cordivoEnd;
        std::vector<std::pair<bool, int>> results;
        int exitCode;
        std::string out;
        std::string err; // a line the standard error must hold
    } cases[] = {
        {"all OK",
         Command(Batch::Save, {"10.0.0.51", "10.0.0.41"}),
         kCordivoOk,
         {{true, 0}},
         0,
         "10.0.0.51 IPCL OK\n10.0.0.41 AP2 OK\n",
         ""},
        {"Cordivo fails",
         Command(Batch::Save, {"10.0.0.51"}),
         kit::ProgramEnd::Exited(-2),
         {},
         1,
         "10.0.0.51 IPCL NG\n",
         Message(msg::kCordivoReportedFailure)},
        {"Cordivo missing",
         Command(Batch::Save, {"10.0.0.51"}),
         kit::ProgramEnd{},
         {},
         1,
         "10.0.0.51 IPCL NG\n",
         Message(msg::kCordivoFailed)},
        {"Cordivo crashes",
         Command(Batch::Save, {"10.0.0.51"}),
         kit::ProgramEnd::Crashed(),
         {},
         1,
         "10.0.0.51 IPCL NG\n",
         Message(msg::kCordivoCrashed)},
        {"update: an access point stops the batch",
         Command(Batch::Update, {"10.0.0.21", "10.0.0.41"}, "scenario.txt"),
         kCordivoOk,
         {{false, 107}},
         1,
         "10.0.0.21 AP NG\n10.0.0.41 AP2 -\n",
         Message(107)},
        {"update: AP20 with an AP",
         Command(Batch::Update, {"10.0.0.21", "10.0.0.41"}, "AP20x.txt"),
         kCordivoOk,
         {},
         2,
         "",
         Message(61223)},
        {"update: a bad name before the search",
         Command(Batch::Update, {"10.0.0.21"}, "AP 1.txt"),
         kCordivoOk,
         {},
         2,
         "",
         Message(112)},
        {"update: a save file outside the program folder",
         {Batch::Update, {"AP1.txt", "/elsewhere/AP1.txt"}, {"10.0.0.21", "10.0.0.31"}},
         kCordivoOk,
         {},
         2,
         "",
         Message(61228)},
        {"update: a handset data file without handsets",
         Command(Batch::Update, {}, "dat_sys_0123456789AB.ini"),
         kCordivoOk,
         {},
         2,
         "",
         Message(108)},
        {"firmware: an image, a cancel stops",
         Command(Batch::Firmware, {"10.0.0.21", "10.0.0.31"}, "ap.img"),
         kCordivoOk,
         {{false, 118}},
         1,
         "10.0.0.21 AP NG\n10.0.0.31 ST -\n",
         Message(118)},
        {"address not found",
         Command(Batch::Save, {"10.0.0.99"}),
         kCordivoOk,
         {},
         1,
         "",
         Message(106)},
    };
    for (const auto& c : cases) {
        SessionRun run(c.command, c.cordivoEnd);
        EXPECT_EQ(run.Go(c.results), c.exitCode) << c.name;
        EXPECT_EQ(run.out.str(), c.out) << c.name;
        // find on an empty err string returns 0, so a case with "" checks nothing on standard
        // error.
        EXPECT_NE(run.err.str().find(c.err), std::string::npos) << c.name << ": " << run.err.str();
    }
}

// interruptedRun 0 flags the first handset run, and that device still prints OK because the
// program ended normally. The session then posts nothing more, so Go with no results gets the exit
// code at once and every later device prints "-".
TEST(OptionsSession, CtrlCDuringAHandsetStopsTheBatchOnceThatCordivoHasEnded) {
    SessionRun run(
        Command(OptionsCommand::Batch::Save, {"10.0.0.31", "10.0.0.51", "10.0.0.21", "10.0.0.52"}),
        kCordivoOk, 0);
    EXPECT_EQ(run.Go(), 1);
    EXPECT_EQ(run.cordivo.size(), 1u) << "no further handset starts";
    EXPECT_TRUE(run.posted.empty()) << "no access point or station starts";
    EXPECT_EQ(run.out.str(), "10.0.0.51 IPCL OK\n10.0.0.52 IPCL -\n10.0.0.21 AP -\n"
                             "10.0.0.31 ST -\n");
    EXPECT_NE(run.err.str().find(Message(msg::kCancelled)), std::string::npos) << run.err.str();
}

// For a handset, update runs mode 4 with only the full path, and firmware runs mode 2 with the
// full path followed by the bare name. The path shows in the recorded words with a path: prefix.
TEST(OptionsSession, HandsetsGetTheFullPathInModesTwoAndFour) {
    SessionRun update(
        Command(OptionsCommand::Batch::Update, {"10.0.0.51"}, "dat_sys_0123456789AB.ini"),
        kCordivoOk);
    EXPECT_EQ(update.Go(), 0);
    EXPECT_EQ(update.cordivo, (std::vector<std::vector<std::string>>{
                                  {"4", "10.0.0.51", "path:/saves/dat_sys_0123456789AB.ini"}}));
    SessionRun program(Command(OptionsCommand::Batch::Firmware, {"10.0.0.51"}, "v2.ipc"),
                       kCordivoOk);
    EXPECT_EQ(program.Go(), 0);
    EXPECT_EQ(program.cordivo, (std::vector<std::vector<std::string>>{
                                   {"2", "10.0.0.51", "path:/saves/v2.ipc", "v2.ipc"}}));
}

} // namespace
} // namespace skyvane::cli
