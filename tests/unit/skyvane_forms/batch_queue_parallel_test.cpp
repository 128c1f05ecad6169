#include "skyvane/forms/batch_queue.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skyvane {
namespace {

// A parallel batch in virtual steps. Rows "1".."7" are access points (their
// IP is their number) with a restarting console request; "s" rows are
// stations. An event is a device's result ("3 ok", "3 ng 107"), or the
// confirmation's result ("confirm ok", "confirm ng 106 2 5": the IPs not seen).
// The trace names the marks ("OK 3", "NG 3 107"), posts and outcomes in order.
struct ParallelCase {
    const char* name;
    std::size_t width;
    std::vector<std::string> rows;
    std::uint32_t startCode;
    std::vector<std::string> events;
    std::vector<std::string> trace;
};

// An access point's failure stops the batch, except 108, which stands for a
// failure the page lets pass.
bool AccessPointStops(const BatchRow& row, int messageId) {
    return row.kind == "AP" && messageId != 108;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + ' ') {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

void Trace(const BatchStep& step, std::vector<std::string>& trace) {
    for (const BatchMark& mark : step.marks) {
        trace.push_back(mark.ok ? "OK " + mark.row.ip
                                : "NG " + mark.row.ip + " " + std::to_string(mark.messageId));
    }
    for (const BatchPost& post : step.posts) {
        if (post.block->code == code::kStartRestartConfirm) {
            std::string text = "confirm";
            for (const DeviceRecord& device : post.block->devices)
                text += " " + device.ip;
            trace.push_back(text);
            continue;
        }
        const auto& console = std::get<ConsoleRequest>(post.block->request);
        trace.push_back("post " + post.row.ip + " wait=" + std::to_string(console.waitForRestart));
    }
    switch (step.outcome) {
    case BatchStep::Outcome::Continue:
        break;
    case BatchStep::Outcome::Finished:
        trace.emplace_back("finished");
        break;
    case BatchStep::Outcome::Stopped: {
        std::string text = "stopped " + std::to_string(step.messageId);
        for (const BatchRow& row : step.discarded)
            text += " -" + row.ip;
        trace.push_back(text);
        break;
    }
    case BatchStep::Outcome::Ignored:
        trace.emplace_back("ignored");
        break;
    }
}

std::vector<std::string> RunParallel(const ParallelCase& c) {
    BatchQueue queue(AccessPointStops, c.width);
    for (const std::string& ip : c.rows) {
        const bool station = ip[0] == 's';
        auto block = MessageBlock::make(c.startCode);
        block->request = ConsoleRequest{station ? 2 : 1, ip, "u", "p", "", 0};
        queue.Enqueue({ip, station ? "ST" : "AP"}, std::move(block));
    }
    std::vector<std::string> trace;
    BatchStep start;
    start.outcome = BatchStep::Outcome::Continue;
    start.posts = queue.Start();
    Trace(start, trace);
    for (const std::string& event : c.events) {
        const auto words = Words(event);
        const bool confirm = words[0] == "confirm";
        auto result =
            MessageBlock::make(code::ResultOf(confirm ? code::kStartRestartConfirm : c.startCode));
        result->ok = words[1] == "ok";
        if (!result->ok)
            result->messageId = std::stoi(words[2]);
        if (confirm) {
            for (std::size_t i = 3; i < words.size(); ++i)
                result->devices.push_back(DeviceRecord{.ip = words[i]});
        } else {
            result->text = words[0];
        }
        Trace(queue.OnResult(*result), trace);
    }
    EXPECT_FALSE(queue.Running());
    return trace;
}

class ParallelBatch : public ::testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelBatch, StartsRefillsStopsAndConfirmsAsTheBatchRules) {
    EXPECT_EQ(RunParallel(GetParam()), GetParam().trace);
}

const std::vector<std::string> kSeven{"1", "2", "3", "4", "5", "6", "7"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ParallelBatch,
    ::testing::Values(
        // Three start, each end refills in list order whatever order they
        // end in; no block waits; one confirmation at the end looks for all
        // seven (in the order their blocks ended) and marks them.
        ParallelCase{"ThreeOverSevenRefillInListOrder",
                     3,
                     kSeven,
                     code::kStartEncryption,
                     {"2 ok", "1 ok", "4 ok", "3 ok", "6 ok", "5 ok", "7 ok", "confirm ok"},
                     {"post 1 wait=0", "post 2 wait=0", "post 3 wait=0", "post 4 wait=0",
                      "post 5 wait=0", "post 6 wait=0", "post 7 wait=0", "confirm 2 1 4 3 6 5 7",
                      "OK 2", "OK 1", "OK 4", "OK 3", "OK 6", "OK 5", "OK 7", "finished"}},
        // A station is reached over an access point's radio: at any width,
        // every station ends before the first access point starts.
        ParallelCase{"StationsEndBeforeTheFirstAccessPoint",
                     10,
                     {"s1", "s2", "3", "4"},
                     code::kStartEncryption,
                     {"s2 ok", "s1 ng 107", "4 ok", "3 ok", "confirm ok"},
                     {"post s1 wait=0", "post s2 wait=0", "OK s2", "NG s1 107", "post 3 wait=0",
                      "post 4 wait=0", "confirm 4 3", "OK 4", "OK 3", "finished"}},
        ParallelCase{"AnAccessPointWaitsForTheLastStationDespiteAFreePlace",
                     2,
                     {"s1", "s2", "s3", "4"},
                     code::kStartRestoreSettings,
                     {"s1 ok", "s2 ok", "s3 ok", "4 ok", "confirm ok"},
                     {"post s1 wait=0", "post s2 wait=0", "OK s1", "post s3 wait=0", "OK s2",
                      "OK s3", "post 4 wait=0", "confirm 4", "OK 4", "finished"}},
        // A stopping failure while three run: nothing more starts, the two
        // others end, then the batch stops with the failure; the access
        // point that restarted is not waited for.
        ParallelCase{"StopWhileThreeRunStartsNothingMore",
                     3,
                     kSeven,
                     code::kStartEncryption,
                     {"2 ng 107", "1 ok", "3 ng 105"},
                     {"post 1 wait=0", "post 2 wait=0", "post 3 wait=0", "NG 2 107", "NG 3 105",
                      "OK 1", "stopped 107 -4 -5 -6 -7"}},
        // The one cancel reaches every running block; each reports 118.
        ParallelCase{"CancelCancelsAllRunning",
                     3,
                     {"s1", "s2", "s3", "s4"},
                     code::kStartEncryption,
                     {"s3 ng 118", "s1 ng 118", "s2 ng 118"},
                     {"post s1 wait=0", "post s2 wait=0", "post s3 wait=0", "NG s3 118",
                      "NG s1 118", "NG s2 118", "stopped 118 -s4"}},
        // Only successful access points are looked for; unseen ones are NG
        // with 106, and an access point's 106 stops the batch as it does
        // one at a time.
        ParallelCase{"UnseenAfterTheRestartAreNg",
                     2,
                     {"1", "2", "3"},
                     code::kStartRestoreSettings,
                     {"1 ok", "2 ng 108", "3 ok", "confirm ng 106 3"},
                     {"post 1 wait=0", "post 2 wait=0", "post 3 wait=0", "NG 2 108", "confirm 1 3",
                      "OK 1", "NG 3 106", "stopped 106"}},
        // One at a time, the waited device is NG (118) when cancelled; so is
        // every access point the confirmation had not seen.
        ParallelCase{"CancelDuringTheConfirmationMarksTheUnseenNg",
                     3,
                     {"1", "2", "3"},
                     code::kStartEncryption,
                     {"1 ok", "2 ok", "3 ok", "confirm ng 118 2 3"},
                     {"post 1 wait=0", "post 2 wait=0", "post 3 wait=0", "confirm 1 2 3", "OK 1",
                      "NG 2 118", "NG 3 118", "stopped 118"}},
        // Saves restart nothing: no confirmation.
        ParallelCase{"NoRestartNoConfirmation",
                     5,
                     {"1", "2"},
                     code::kStartSaveSettings,
                     {"2 ok", "1 ng 108"},
                     {"post 1 wait=0", "post 2 wait=0", "OK 2", "NG 1 108", "finished"}},
        // Width one is the one-at-a-time batch: the last block waits itself.
        ParallelCase{"WidthOneKeepsTheLastBlockWaiting",
                     1,
                     {"1", "2"},
                     code::kStartEncryption,
                     {"1 ok", "2 ok"},
                     {"post 1 wait=0", "OK 1", "post 2 wait=1", "OK 2", "finished"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace skyvane
