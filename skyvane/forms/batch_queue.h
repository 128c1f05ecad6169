#pragma once

// The queue of a batch that a page (or skyvane-cli) runs over the selected
// rows of its device list: one request block per row, posted to the worker
// one after the other. The queue sets the wait-for-restart flag on the block
// that empties it, so that only the last device of a batch is waited for
// after its restart; it names the row whose result column is cleared before
// its block goes out; and on each result it names the row to mark "OK" or
// "NG" and says whether the batch goes on, has finished or stops. Whether a
// failure stops the batch is the page's own rule; a cancel (118) always
// stops it, and a stop discards every block still queued.
//
// The queue's width W is how many blocks are out at once; W = 1 (the default)
// is the one-at-a-time batch above. With W > 1 the first W blocks go out
// together and each result refills the free place, in list order, and:
// - a station is reached over its access point's radio, so no access point's
//   block starts while a station's block is out: the stations a page queues
//   first all end before the first access point starts;
// - no block waits for its restart; when every block has ended, the queue
//   posts one restart confirmation (code::kStartRestartConfirm) for the
//   access points whose blocks succeeded with a restart. Their rows are
//   marked only by the confirmation's result: "OK" when seen, "NG" with its
//   message when not (106) or when it was cancelled (118) before they were;
// - a failure that stops the batch discards the queued blocks but lets the
//   running ones end: their results still mark rows (Continue, no posts), and
//   the last of them answers Stopped with the stopping failure's message and
//   the discarded rows; the rows restarted so far are then marked "OK", as
//   one at a time marks a device that is not waited for. A cancel stops the
//   same way; the page cancels every running block with its one cancel
//   request.
// Each row is marked once, with its final outcome.

#include "skyvane/operations/message_block.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skyvane {

// The device list row a block belongs to: its IP text (column 2), by which
// the result finds it, and its kind name (column 9), which stopping rules read.
struct BatchRow {
    std::string ip;
    std::string kind;

    bool operator==(const BatchRow&) const = default;
};

// True when a failure of `row` with message `messageId` stops the batch.
using BatchStopRule = std::function<bool(const BatchRow& row, int messageId)>;

// A row's result: "OK", or "NG" with the failure's message.
struct BatchMark {
    BatchRow row;
    bool ok = false;
    int messageId = 0;
};

// A block to post now; the row's result column is cleared first.
struct BatchPost {
    BatchRow row;
    MessageBlockPtr block;
};

// What the page does with one result.
struct BatchStep {
    enum class Outcome {
        Continue, // post `posts` in order
        Finished, // the last result came: close the progress dialog
        Stopped,  // queue discarded: close the progress dialog, show `messageId`
        Ignored,  // no block of this batch is out: nothing to do
    };
    Outcome outcome = Outcome::Ignored;
    std::vector<BatchMark> marks; // rows whose result column gets "OK" or "NG", in order
    int messageId = 0;            // Stopped: the message to show
    std::vector<BatchPost> posts;
    std::vector<BatchRow> discarded; // Stopped: the rows whose blocks never went out
};

class BatchQueue {
public:
    // `width`: blocks out at once, at least 1.
    explicit BatchQueue(BatchStopRule stopRule, std::size_t width = 1);

    void Enqueue(BatchRow row, MessageBlockPtr block);
    bool Empty() const { return queued_.empty() && !Running(); }
    // True while a block (or the confirmation) is out and its result has not come.
    bool Running() const { return !inFlight_.empty() || confirming_; }

    // The first blocks to post (none when nothing is queued).
    std::vector<BatchPost> Start();
    // A batch given up before Start: the queue is emptied, nothing goes out;
    // the rows of its blocks, in queue order.
    std::vector<BatchRow> Discard();
    // True for a result of a block this queue took, or of its restart
    // confirmation: the results a page or session hands to OnResult.
    bool Expects(const MessageBlock& result) const;
    // A result of the batch's operation, matched to its row by the IP text
    // that follows the result's header words.
    BatchStep OnResult(const MessageBlock& result);

private:
    // A block out, with what the confirmation looks for if it restarts one.
    struct OutBlock {
        BatchRow row;
        std::optional<DeviceRecord> restarts;
        bool station = false;
    };

    std::vector<BatchPost> TakeNext();
    // W > 1: the next queued block may not start yet.
    bool MustWait(const BatchPost& next) const;
    BatchStep Stop(int messageId, BatchStep step);
    BatchStep OnConfirmation(const MessageBlock& result);
    // The step after a result when nothing more goes out in a parallel batch.
    BatchStep EndParallel(BatchStep step);

    BatchStopRule stopRule_;
    std::size_t width_;
    std::vector<std::uint32_t> startCodes_; // of the blocks it took
    std::deque<BatchPost> queued_;
    std::vector<OutBlock> inFlight_;
    // W > 1: rows restarted so far (not yet marked), a stopping failure met,
    // the confirmation out.
    std::vector<std::pair<BatchRow, DeviceRecord>> restarted_;
    std::optional<int> stopping_;
    std::vector<BatchRow> discarded_;
    bool confirming_ = false;
};

} // namespace skyvane
