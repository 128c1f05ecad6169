#include "skyvane/forms/batch_queue.h"

#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane {
namespace {

// Blocks out at the same time.
constexpr std::size_t kWidth = 1;

void SetWaitForRestart(MessageBlock& block) {
    if (auto* console = std::get_if<ConsoleRequest>(&block.request))
        console->waitForRestart = 1;
    else if (auto* firmware = std::get_if<FirmwareRequest>(&block.request))
        firmware->waitForRestart = 1;
}

} // namespace

BatchQueue::BatchQueue(BatchStopRule stopRule) : stopRule_(std::move(stopRule)) {}

void BatchQueue::Enqueue(BatchRow row, MessageBlockPtr block) {
    queued_.push_back({std::move(row), std::move(block)});
}

std::vector<BatchPost> BatchQueue::TakeNext() {
    std::vector<BatchPost> posts;
    while (!queued_.empty() && inFlight_.size() < kWidth) {
        BatchPost post = std::move(queued_.front());
        queued_.pop_front();
        if (queued_.empty())
            SetWaitForRestart(*post.block);
        inFlight_.push_back(post.row);
        posts.push_back(std::move(post));
    }
    return posts;
}

std::vector<BatchPost> BatchQueue::Start() {
    return TakeNext();
}

BatchStep BatchQueue::Stop(int messageId, BatchStep step) {
    for (const BatchPost& post : queued_)
        step.discarded.push_back(post.row);
    queued_.clear();
    inFlight_.clear();
    step.outcome = BatchStep::Outcome::Stopped;
    step.messageId = messageId;
    return step;
}

BatchStep BatchQueue::OnResult(const MessageBlock& result) {
    BatchStep step;
    if (inFlight_.empty())
        return step;
    const auto row = std::find_if(inFlight_.begin(), inFlight_.end(),
                                  [&](const BatchRow& r) { return r.ip == result.text; });
    if (row == inFlight_.end()) {
        // A result the batch cannot place: it has lost track of its devices.
        return Stop(msg::kNetworkFailed, std::move(step));
    }
    step.mark = *row;
    step.ok = result.ok;
    inFlight_.erase(row);
    if (!result.ok &&
        (result.messageId == msg::kCancelled || stopRule_(*step.mark, result.messageId)))
        return Stop(result.messageId, std::move(step));
    step.posts = TakeNext();
    step.outcome = Empty() ? BatchStep::Outcome::Finished : BatchStep::Outcome::Continue;
    return step;
}

} // namespace skyvane
