/*
 * Checks the encrypt command: its option parsing, and EncryptSession runs against a given search
 * result and given per-device results. Begin posts the search, and OnResult with the found devices
 * posts console-request blocks. Each block is answered with a result until an exit code is set.
 * Rows go to the output stream and messages to the error stream. The session is built with a
 * number generator, which makes a generated key predictable. A batch width above one is driven by
 * a list of events that answer the posted blocks in any order.
 */
#include "session_driver.h"
#include "skyvane/cli/cli_options.h"
#include "skyvane/cli/encrypt_session.h"
#include "tests/support/device_records.h"

#include <gtest/gtest.h>
#include <sstream>

namespace skyvane::cli {
namespace {

using test::AnswerEachBlock;
using test::BatchResult;
using test::Message;
using test::SearchFound;
using test::Words;

// The refused lines are these: band g, type wep40, a key that is missing or given with
// --generate-key, --generate-key with type none, no --select or a trailing comma, --wait, and
// --band given twice.
TEST(EncryptOptions, AcceptsAndRejects) {
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"encrypt --band a --type wep64 --key 0123456789 --select 10.0.0.1", true},
        {"--settings x.ini encrypt --band bg --type tkip --generate-key --select 10.0.0.1,10.0.0.2",
         true},
        {"encrypt --band a --type none --select 10.0.0.1", true},
        {"--verbose encrypt --band a --type none --select 10.0.0.1", true},
        {"encrypt --band a --type none --key abc --select 10.0.0.1",
         true}, // 114 later, as the page
        {"encrypt --band g --type wep64 --key 0123456789 --select 10.0.0.1", false},
        {"encrypt --band a --type wep40 --key 0123456789 --select 10.0.0.1", false},
        {"encrypt --band a --type wep64 --select 10.0.0.1", false},
        {"encrypt --band a --type wep64 --key 0123456789 --generate-key --select 10.0.0.1", false},
        {"encrypt --band a --type none --generate-key --select 10.0.0.1", false},
        {"encrypt --band a --type wep64 --key 0123456789", false},
        {"encrypt --band a --type wep64 --key 0123456789 --select 10.0.0.1,", false},
        {"encrypt --band a --type wep64 --key 0123456789 --select 10.0.0.1 --wait", false},
        {"encrypt --band a --band bg --type wep64 --key 0123456789 --select 10.0.0.1", false},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseOptions(Words(c.line));
        EXPECT_EQ(parsed.options.has_value(), c.ok) << c.line << ": " << parsed.error;
    }
    // The repeated address is dropped and first-seen order kept, the key is taken verbatim with
    // its punctuation, and the generate flag stays false.
    const auto parsed = ParseOptions(Words(
        "encrypt --band bg --type aes-ccm --key pass!word --select 10.0.0.2,10.0.0.1,10.0.0.2"));
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->command, Options::Command::Encrypt);
    EXPECT_EQ(
        parsed.options->encrypt,
        (EncryptOptions{
            Band::BG, EncryptionChoice::AesCcm, "pass!word", false, {"10.0.0.2", "10.0.0.1"}}));
}

using skyvane::test::Device;

// Runs a session against a search result and the results the test gives for
// each block, in the order the blocks go out.
struct SessionRun {
    // The generator returns 0, 1, 2 and so on, one per call, so a run's generated key is fixed.
    // out and err are declared before session, so they are constructed before it takes references
    // to them; keep that member order.
    explicit SessionRun(EncryptOptions options)
        : session(std::move(options), out, err, [n = 0u]() mutable { return n++; }) {}

    // Begin, then the search with `devices`; answers each block posted with
    // `results` (ok / message id) until the session is done.
    std::optional<int> Go(std::vector<DeviceRecord> devices,
                          std::vector<std::pair<bool, int>> results = {}) {
        // An exit code already set by Begin ends the run before the search result is given.
        SessionStep step = session.Begin();
        if (step.exitCode)
            return step.exitCode;
        EXPECT_EQ(step.posts.size(), 1u);
        step = session.OnResult(*SearchFound(std::move(devices)));
        // results must hold one pair per block the session posts. The callback records each
        // request, then answers block n with the pair results[n]: the ok flag and the message id.
        return AnswerEachBlock(session, std::move(step), results.size(),
                               [&](const MessageBlock& block, std::size_t n) {
                                   const auto& request = std::get<ConsoleRequest>(block.request);
                                   posted.push_back(request);
                                   return BatchResult(code::kStartEncryption, request.ip,
                                                      results[n].first, results[n].second);
                               });
    }

    std::ostringstream out, err;
    EncryptSession session;
    std::vector<ConsoleRequest> posted;
};

// Arguments are placed in EncryptOptions field order: band, type, key, generate flag, selected
// addresses.
EncryptOptions MakeOptions(Band band, EncryptionChoice type, std::vector<std::string> ips,
                           std::string key = {}, bool generate = false) {
    return {band, type, std::move(key), generate, std::move(ips)};
}

// Listed out of address order, so the sessions' row order can be checked. The handset is present
// only in kStationAndDualBand; kDualBand also has a plain access point.
const std::vector<DeviceRecord> kStationAndDualBand = {
    Device(kKindDualBandAccessPoint, "10.0.0.42"), Device(kKindStation, "10.0.0.31"),
    Device(kKindDualBandAccessPoint, "10.0.0.41"), Device(kKindHandset, "10.0.0.51")};
const std::vector<DeviceRecord> kDualBand = {Device(kKindDualBandAccessPoint, "10.0.0.41"),
                                             Device(kKindStation, "10.0.0.31"),
                                             Device(kKindAccessPoint, "10.0.0.21")};

// Rows are printed after the key: the station first, then the access points in address order,
// though the selection lists them differently. The first request has six commands and the second
// has eight, with the generated key in the third. The last request waits for a restart and the
// middle one does not.
TEST(EncryptSession, RunsThePagesBatchAndPrintsOneLinePerRow) {
    SessionRun run(MakeOptions(Band::A, EncryptionChoice::Wep128,
                               {"10.0.0.41", "10.0.0.42", "10.0.0.31"}, {}, true));
    // A station, AP2 rows and a handset: mode "both bands" (the handset is in the list).
    EXPECT_EQ(run.Go(kStationAndDualBand, {{true, 0}, {true, 0}, {true, 0}}), 0);
    const std::string key = "00000000000000010000000200"; // 26 digits of the test's counter
    EXPECT_EQ(run.out.str(),
              "key " + key + "\n10.0.0.31 ST OK\n10.0.0.41 AP2 OK\n10.0.0.42 AP2 OK\n");
    ASSERT_EQ(run.posted.size(), 3u);
    EXPECT_EQ(run.posted[0].commands.size(), 6u);
    EXPECT_EQ(run.posted[1].commands.size(), 8u);
    EXPECT_EQ(run.posted[1].commands[2], "set key 1 104 " + key);
    EXPECT_EQ(run.posted[2].waitForRestart, 1);
    EXPECT_EQ(run.posted[1].waitForRestart, 0);
}

// Exit code 1 follows a device failure or a failed search, and 2 a refusal of the options against
// what was found. A failed station lets the batch go on, but a failed access point or message 118
// stops it, and the rows not reached print "-". A plain access point is run before a dual-band one
// whatever the selection order. A kind-0 device prints "--" and is not set, yet the other device
// still runs, and the exit code is 1.
TEST(EncryptSession, ExitCodesAndMessages) {
    struct Case {
        const char* name;
        EncryptOptions options;
        std::vector<DeviceRecord> devices;
        std::vector<std::pair<bool, int>> results;
        int exitCode;
        std::string out;
        std::string err; // a line the standard error must hold
    } cases[] = {
        {"station fails, batch goes on",
         MakeOptions(Band::A, EncryptionChoice::AesOcb, {"10.0.0.31", "10.0.0.21"},
                     std::string(32, 'a')),
         kDualBand,
         {{false, 107}, {true, 0}},
         1,
         "10.0.0.31 ST NG\n10.0.0.21 AP OK\n",
         Message(107)},
        {"access point fails, batch stops",
         MakeOptions(Band::A, EncryptionChoice::AesOcb, {"10.0.0.41", "10.0.0.21"},
                     std::string(32, 'a')),
         kDualBand,
         {{false, 106}},
         1,
         "10.0.0.21 AP NG\n10.0.0.41 AP2 -\n",
         Message(106)},
        {"cancel stops after a station",
         MakeOptions(Band::A, EncryptionChoice::None, {"10.0.0.31", "10.0.0.21"}),
         kDualBand,
         {{false, 118}},
         1,
         "10.0.0.31 ST NG\n10.0.0.21 AP -\n",
         Message(118)},
        {"a device of kind -- is not set: its line is -",
         MakeOptions(Band::A, EncryptionChoice::None, {"10.0.0.9", "10.0.0.21"}),
         {Device(kKindAccessPoint, "10.0.0.21"), Device(0, "10.0.0.9")},
         {{true, 0}},
         1,
         "10.0.0.21 AP OK\n10.0.0.9 -- -\n",
         "skyvane-cli: 10.0.0.9 is not set: its kind is --\n"},
        {"key refused before the search",
         MakeOptions(Band::A, EncryptionChoice::Wep64, {"10.0.0.31"}, "012345678\r"),
         kDualBand,
         {},
         2,
         "",
         Message(114)},
        {"type not offered",
         MakeOptions(Band::A, EncryptionChoice::Tkip, {"10.0.0.31"}, "passphrase"),
         {Device(kKindDualBandAccessPoint, "10.0.0.42"), Device(kKindStation, "10.0.0.31")},
         {},
         2,
         "",
         "skyvane-cli: --type tkip is not offered for these devices on --band a; offered: none, "
         "wep64, wep128, wep152, aes-ocb\n"},
        {"band not offered",
         MakeOptions(Band::BG, EncryptionChoice::Wep64, {"10.0.0.21"}, "0123456789"),
         {Device(kKindAccessPoint, "10.0.0.21")},
         {},
         2,
         "",
         "skyvane-cli: --band bg is not offered for these devices; offered: a\n"},
        {"selection refused",
         MakeOptions(Band::A, EncryptionChoice::Wep64, {"10.0.0.51"}, "0123456789"),
         kStationAndDualBand,
         {},
         2,
         "",
         Message(61223)},
        {"address not found",
         MakeOptions(Band::A, EncryptionChoice::None, {"10.0.0.99"}),
         kDualBand,
         {},
         1,
         "",
         Message(106)},
        {"nothing found",
         MakeOptions(Band::A, EncryptionChoice::None, {"10.0.0.31"}),
         {},
         {},
         1,
         "",
         Message(106)},
    };
    for (const auto& c : cases) {
        SessionRun run(c.options);
        EXPECT_EQ(run.Go(c.devices, c.results), c.exitCode) << c.name;
        EXPECT_EQ(run.out.str(), c.out) << c.name;
        // Standard error is only searched for the case's line, so the session may write other
        // lines around it.
        EXPECT_NE(run.err.str().find(c.err), std::string::npos) << c.name << ": " << run.err.str();
    }
}

// A batch of W > 1 driven by events: a device's result ("10.0.0.41 ok",
// "10.0.0.41 ng 107") for a block the session posted, or the restart
// confirmation's ("confirm ok", "confirm ng 106 10.0.0.42": the IPs not seen).
struct ParallelCase {
    const char* name;
    std::vector<std::string> events;
    int exitCode;
    std::string out;
    std::string err;
};

// A value-parameterized fixture over ParallelCase; it adds no state of its own.
class ParallelEncrypt : public ::testing::TestWithParam<ParallelCase> {};

// Each row is printed once, with its final outcome: an access point's line
// waits for the confirmation of its restart.
TEST_P(ParallelEncrypt, PrintsEachRowOnceWhenItsOutcomeIsFinal) {
    const ParallelCase& c = GetParam();
    std::ostringstream out, err;
    // The generator always returns 0, type none needs no key, and the final argument 3 is the W of
    // the batch.
    EncryptSession session(
        MakeOptions(Band::A, EncryptionChoice::None, {"10.0.0.41", "10.0.0.42", "10.0.0.31"}), out,
        err, [] { return 0U; }, 3);
    ASSERT_EQ(session.Begin().posts.size(), 1U);
    SessionStep step = session.OnResult(*SearchFound(kStationAndDualBand));
    std::vector<MessageBlockPtr> outBlocks;
    const auto take = [&](SessionStep& s) {
        for (MessageBlockPtr& block : s.posts)
            outBlocks.push_back(std::move(block));
    };
    take(step);
    EXPECT_EQ(outBlocks.size(), 1U) << "the station goes out alone";
    // Events are applied in list order. Each must match a block still out, or the test stops at
    // that event.
    for (const std::string& event : c.events) {
        ASSERT_FALSE(step.exitCode) << event;
        const auto words = Words(event);
        // A confirm event answers the restart-confirmation block, found by its code alone; any
        // other event answers the encryption block whose request IP is its first word.
        const bool confirm = words[0] == "confirm";
        const std::uint32_t start = confirm ? code::kStartRestartConfirm : code::kStartEncryption;
        // The event answers a block that is out.
        const auto posted = std::find_if(outBlocks.begin(), outBlocks.end(), [&](const auto& b) {
            return b->code == start &&
                   (confirm || std::get<ConsoleRequest>(b->request).ip == words[0]);
        });
        ASSERT_NE(posted, outBlocks.end()) << event;
        // Erasing the answered block means that a second event for it finds nothing. The emptiness
        // check at the end requires every posted block to have been answered.
        outBlocks.erase(posted);
        // The third word, when present, is the message id; "confirm ok" has none and gives 0. For
        // a confirm, the words from the fourth on are the unseen IPs, added as dual-band access
        // points to the result's devices.
        auto result = BatchResult(start, confirm ? "" : words[0], words[1] == "ok",
                                  words.size() > 2 ? std::stoi(words[2]) : 0);
        for (std::size_t i = 3; confirm && i < words.size(); ++i)
            result->devices.push_back(Device(kKindDualBandAccessPoint, words[i]));
        step = session.OnResult(*result);
        take(step);
    }
    EXPECT_EQ(step.exitCode, c.exitCode);
    EXPECT_TRUE(outBlocks.empty());
    EXPECT_EQ(out.str(), c.out);
    EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
}

// In AllSeen the station prints at its result, while the access points print only after the
// confirmation, in the order of their results: the one ending in 42 first. In the last case the
// access point ending in 42 fails with 105 and prints NG at once. The batch then stops, and the
// one ending in 41 prints OK with no confirmation posted; the exit code is 1 with message 105.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParallelEncrypt,
    ::testing::Values(ParallelCase{"AllSeen",
                                   {"10.0.0.31 ok", "10.0.0.42 ok", "10.0.0.41 ok", "confirm ok"},
                                   0,
                                   "10.0.0.31 ST OK\n10.0.0.42 AP2 OK\n10.0.0.41 AP2 OK\n",
                                   ""},
                      ParallelCase{"OneNotSeenIsPrintedOnceAsNg",
                                   {"10.0.0.31 ok", "10.0.0.41 ok", "10.0.0.42 ok",
                                    "confirm ng 106 10.0.0.42"},
                                   1,
                                   "10.0.0.31 ST OK\n10.0.0.41 AP2 OK\n10.0.0.42 AP2 NG\n",
                                   Message(106)},
                      ParallelCase{"CancelDuringTheConfirmationMarksTheUnseenNg",
                                   {"10.0.0.31 ok", "10.0.0.41 ok", "10.0.0.42 ok",
                                    "confirm ng 118 10.0.0.41 10.0.0.42"},
                                   1,
                                   "10.0.0.31 ST OK\n10.0.0.41 AP2 NG\n10.0.0.42 AP2 NG\n",
                                   Message(118)},
                      ParallelCase{"AFailedAccessPointStopsTheBatchTheOtherIsNotWaitedFor",
                                   {"10.0.0.31 ng 107", "10.0.0.41 ok", "10.0.0.42 ng 105"},
                                   1,
                                   "10.0.0.31 ST NG\n10.0.0.42 AP2 NG\n10.0.0.41 AP2 OK\n",
                                   Message(105)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace skyvane::cli
