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
// One block is out at a time. The queue keeps its blocks in flight as a list
// and answers a result with the blocks to post next, so that running several
// at once changes the queue, not its callers.

#include "skyvane/operations/message_block.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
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
    std::optional<BatchRow> mark; // the row whose result column gets "OK" or "NG"
    bool ok = false;
    int messageId = 0;
    std::vector<BatchPost> posts;
    std::vector<BatchRow> discarded; // Stopped: the rows whose blocks never went out
};

class BatchQueue {
public:
    explicit BatchQueue(BatchStopRule stopRule);

    void Enqueue(BatchRow row, MessageBlockPtr block);
    bool Empty() const { return queued_.empty() && inFlight_.empty(); }
    // True while a block is out and its result has not come.
    bool Running() const { return !inFlight_.empty(); }

    // The first blocks to post (none when nothing is queued).
    std::vector<BatchPost> Start();
    // A result of the batch's operation, matched to its row by the IP text
    // that follows the result's header words.
    BatchStep OnResult(const MessageBlock& result);

private:
    std::vector<BatchPost> TakeNext();
    BatchStep Stop(int messageId, BatchStep step);

    BatchStopRule stopRule_;
    std::deque<BatchPost> queued_;
    std::vector<BatchRow> inFlight_;
};

} // namespace skyvane
