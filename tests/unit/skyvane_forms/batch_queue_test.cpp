/*
 * Runs BatchQueue one block at a time in virtual steps. Each case queues its rows with a start
 * block from Block, calls Start, then turns each Result into a result block and records the step's
 * marks, posts and outcome. The trace is compared whole with the expected one. Every result
 * carries the row's IP in its text, and the queue matches that IP against the running row. A
 * separate test checks which result codes Expects accepts before and after blocks are queued.
 */
#include "skyvane/forms/batch_queue.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skyvane {
namespace {

// A batch run in virtual steps: the rows queued, the page's stopping rule,
// then "start" and the results in the order the worker posts them. The trace
// names each block posted (the row cleared, the request's own IP and its
// wait flag), each row marked and each outcome.
struct Result {
    // Copied into the result's text. A value unlike the running row's IP makes the queue stop with
    // 105, as ResultForAnotherDeviceStopsWith105 expects.
    std::string ip;
    bool ok;
    // Passed on failure only. Successes give 0 here, and the stop rule never sees them.
    int messageId;
};

// Picks the kind of start block that Block builds for every row of a case.
enum class Request { Console, Firmware, IpChange };

// One parameter set. The name becomes the gtest suffix through the lambda at the end of the
// instantiation, and trace is the full expected sequence, outcomes included.
struct QueueCase {
    const char* name;
    std::vector<BatchRow> rows;
    Request request;
    // Handed to the queue's constructor. It is called with the failed row and its message id to
    // decide whether that failure ends the batch.
    BatchStopRule stopRule;
    std::vector<Result> results;
    std::vector<std::string> trace;
};

// Any AP or AP2 failure stops the batch whatever the message id. ST failures are marked NG and the
// next row starts.
bool AccessPointStops(const BatchRow& row, int) {
    return row.kind == "AP" || row.kind == "AP2";
}
// Leaves only the queue's own stops, such as cancel (118) or a result for another device (105).
bool NeverStops(const BatchRow&, int) {
    return false;
}
// Shows that a success is marked OK even under a rule that would stop on anything.
bool AlwaysStops(const BatchRow&, int) {
    return true;
}

// Puts the row's IP into the request, so Posted can show that the queue passed it through
// unchanged. Console requests get 2 for ST rows and 1 for any other kind.
MessageBlockPtr Block(Request request, const BatchRow& row) {
    switch (request) {
    case Request::Console: {
        auto block = MessageBlock::make(code::kStartEncryption);
        block->request = ConsoleRequest{row.kind == "ST" ? 2 : 1, row.ip, "u", "p", "", 0};
        return block;
    }
    case Request::Firmware: {
        auto block = MessageBlock::make(code::kStartFirmware);
        FirmwareRequest firmware;
        firmware.ip = row.ip;
        block->request = firmware;
        return block;
    }
    case Request::IpChange: {
        auto block = MessageBlock::make(code::kStartIpChange);
        // Only the row's IP varies. This request has no wait flag, so its post shows none.
        block->request = IpChangeRequest{"0080451200a1", "1", row.ip, "", ""};
        return block;
    }
    }
    // Reached only for a value outside the three enumerators.
    return nullptr;
}

std::string Posted(const BatchPost& post) {
    const MessageBlock& block = *post.block;
    std::string text = "post " + post.row.ip;
    if (const auto* console = std::get_if<ConsoleRequest>(&block.request))
        text += " to " + console->ip + " wait=" + std::to_string(console->waitForRestart);
    else if (const auto* firmware = std::get_if<FirmwareRequest>(&block.request))
        text += " to " + firmware->ip + " wait=" + std::to_string(firmware->waitForRestart);
    else if (const auto* change = std::get_if<IpChangeRequest>(&block.request))
        text += " to " + change->ip;
    return text;
}

std::vector<std::string> RunBatch(const QueueCase& c) {
    // The one-argument constructor runs one block at a time. Start posts at most the first block,
    // and each step's posts hold the next one.
    BatchQueue queue(c.stopRule);
    for (const BatchRow& row : c.rows)
        queue.Enqueue(row, Block(c.request, row));
    std::vector<std::string> trace;
    for (const BatchPost& post : queue.Start())
        trace.push_back(Posted(post));
    for (const Result& r : c.results) {
        // Every result uses the encryption result code whatever request was posted. Rows are told
        // apart only by the IP put into text below.
        auto result = MessageBlock::make(code::ResultOf(code::kStartEncryption));
        result->ok = r.ok;
        result->messageId = r.messageId;
        result->text = r.ip;
        const BatchStep step = queue.OnResult(*result);
        for (const BatchMark& mark : step.marks)
            trace.push_back((mark.ok ? "OK " : "NG ") + mark.row.ip);
        for (const BatchPost& post : step.posts)
            trace.push_back(Posted(post));
        switch (step.outcome) {
        case BatchStep::Outcome::Continue:
            break;
        case BatchStep::Outcome::Finished:
            trace.emplace_back("finished");
            break;
        case BatchStep::Outcome::Stopped:
            trace.push_back("stopped " + std::to_string(step.messageId));
            for (const BatchRow& row : step.discarded)
                trace.push_back("discarded " + row.ip);
            break;
        case BatchStep::Outcome::Ignored:
            trace.emplace_back("ignored");
            break;
        }
    }
    // Each case must leave nothing running, whether it ended by finishing, by stopping, or by
    // ignoring.
    EXPECT_FALSE(queue.Running());
    return trace;
}

// Fixed rows of three kinds. AP2 counts as an access point for AccessPointStops.
const BatchRow kSt{"10.0.0.6", "ST"};
const BatchRow kAp{"10.0.0.5", "AP"};
const BatchRow kAp2{"10.0.0.7", "AP2"};

class BatchQueueSteps : public ::testing::TestWithParam<QueueCase> {};

TEST_P(BatchQueueSteps, PostsMarksAndStopsAsThePageRules) {
    EXPECT_EQ(RunBatch(GetParam()), GetParam().trace);
}

// Cases show the following: only the final queued block gets wait=1; a stop lists the unstarted
// rows in queue order and then ignores later results; cancel (118) stops even under NeverStops;
// and an empty queue posts nothing and ignores any result.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchQueueSteps,
    ::testing::Values(QueueCase{"OnlyTheLastBlockWaits",
                                {kSt, kAp, kAp2},
                                Request::Console,
                                AccessPointStops,
                                {{kSt.ip, true, 0}, {kAp.ip, true, 0}, {kAp2.ip, true, 0}},
                                {"post 10.0.0.6 to 10.0.0.6 wait=0", "OK 10.0.0.6",
                                 "post 10.0.0.5 to 10.0.0.5 wait=0", "OK 10.0.0.5",
                                 "post 10.0.0.7 to 10.0.0.7 wait=1", "OK 10.0.0.7", "finished"}},
                      QueueCase{"OneBlockWaitsAtOnce",
                                {kAp2},
                                Request::Firmware,
                                NeverStops,
                                {{kAp2.ip, false, msg::kFirmwareFailed}},
                                {"post 10.0.0.7 to 10.0.0.7 wait=1", "NG 10.0.0.7", "finished"}},
                      QueueCase{"FailedStationGoesOn",
                                {kSt, kAp},
                                Request::Console,
                                AccessPointStops,
                                {{kSt.ip, false, msg::kSetAgain}, {kAp.ip, true, 0}},
                                {"post 10.0.0.6 to 10.0.0.6 wait=0", "NG 10.0.0.6",
                                 "post 10.0.0.5 to 10.0.0.5 wait=1", "OK 10.0.0.5", "finished"}},
                      QueueCase{"FailedAccessPointStopsAndDiscardsTheRest",
                                {kAp, kAp2, kSt},
                                Request::Console,
                                AccessPointStops,
                                {{kAp.ip, false, msg::kSetAgain}, {kAp2.ip, true, 0}},
                                {"post 10.0.0.5 to 10.0.0.5 wait=0", "NG 10.0.0.5", "stopped 107",
                                 "discarded 10.0.0.7", "discarded 10.0.0.6", "ignored"}},
                      QueueCase{"CancelStopsWhateverTheRule",
                                {kSt, kAp},
                                Request::Console,
                                NeverStops,
                                {{kSt.ip, false, msg::kCancelled}},
                                {"post 10.0.0.6 to 10.0.0.6 wait=0", "NG 10.0.0.6", "stopped 118",
                                 "discarded 10.0.0.5"}},
                      QueueCase{"RuleSeesTheFailedRowAndMessage",
                                {kAp2, kAp2},
                                Request::Console,
                                [](const BatchRow& row, int id) {
                                    // The rule is asked at each failure. The first, with
                                    // kNetworkFailed, returns false and the second block posts;
                                    // the second failure, with kCheckConnection, returns true, and
                                    // the trace shows the stop as 106.
                                    return row == kAp2 && id == msg::kCheckConnection;
                                },
                                {{kAp2.ip, false, msg::kNetworkFailed},
                                 {kAp2.ip, false, msg::kCheckConnection}},
                                {"post 10.0.0.7 to 10.0.0.7 wait=0", "NG 10.0.0.7",
                                 "post 10.0.0.7 to 10.0.0.7 wait=1", "NG 10.0.0.7", "stopped 106"}},
                      QueueCase{"SuccessNeverAsksTheRule",
                                {kAp},
                                Request::Console,
                                AlwaysStops,
                                {{kAp.ip, true, 0}},
                                {"post 10.0.0.5 to 10.0.0.5 wait=1", "OK 10.0.0.5", "finished"}},
                      QueueCase{"ResultForAnotherDeviceStopsWith105",
                                {kSt, kAp},
                                Request::Console,
                                NeverStops,
                                {{"10.0.0.99", true, 0}, {kAp.ip, true, 0}},
                                {"post 10.0.0.6 to 10.0.0.6 wait=0", "stopped 105",
                                 "discarded 10.0.0.5", "ignored"}},
                      QueueCase{"RequestWithoutWaitFlagPassesUnchanged",
                                {kAp},
                                Request::IpChange,
                                NeverStops,
                                {{kAp.ip, true, 0}},
                                {"post 10.0.0.5 to 10.0.0.5", "OK 10.0.0.5", "finished"}},
                      QueueCase{"NothingQueuedPostsNothing",
                                {},
                                Request::Console,
                                NeverStops,
                                {{kAp.ip, true, 0}},
                                {"ignored"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A page hands the queue the results of the blocks it took and of the restart
// confirmation, and keeps the rest (a search) for itself.
TEST(BatchQueue, ExpectsTheResultsOfItsOwnBlocksAndOfTheConfirmation) {
    // No results are fed, so the stop rule never runs; only Expects is exercised.
    BatchQueue queue(NeverStops);
    const auto result = [](std::uint32_t start) {
        return *MessageBlock::make(code::ResultOf(start));
    };
    // With nothing queued, a start code's result is refused, while the restart confirmation's
    // result is accepted all the same.
    EXPECT_FALSE(queue.Expects(result(code::kStartEncryption))) << "nothing taken yet";
    EXPECT_TRUE(queue.Expects(result(code::kStartRestartConfirm)));
    // Queuing makes the result codes of these two starts expected: restore and save. Encryption
    // and search stay refused.
    queue.Enqueue({"10.0.0.5", "AP"}, MessageBlock::make(code::kStartRestoreSettings));
    queue.Enqueue({"10.0.0.6", "ST"}, MessageBlock::make(code::kStartSaveSettings));
    struct Case {
        std::uint32_t start;
        bool expected;
    } cases[] = {
        {code::kStartRestoreSettings, true}, {code::kStartSaveSettings, true},
        {code::kStartRestartConfirm, true},  {code::kStartSearch, false},
        {code::kStartEncryption, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(queue.Expects(result(c.start)), c.expected) << std::hex << c.start;
    // Expects looks only at result codes. A raw start code is refused even though a save block is
    // queued.
    EXPECT_FALSE(queue.Expects(*MessageBlock::make(code::kStartSaveSettings)))
        << "a start block is no result";
}

} // namespace
} // namespace skyvane
