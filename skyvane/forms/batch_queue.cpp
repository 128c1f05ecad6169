#include "skyvane/forms/batch_queue.h"

#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane {
namespace {

void SetWaitForRestart(MessageBlock& block) {
    if (auto* console = std::get_if<ConsoleRequest>(&block.request))
        console->waitForRestart = 1;
    else if (auto* firmware = std::get_if<FirmwareRequest>(&block.request))
        firmware->waitForRestart = 1;
}

// The device a block restarts when it succeeds, as the confirmation search
// finds it; none for blocks without a restart and for stations, which are not
// searched for after theirs.
std::optional<DeviceRecord> RestartedDevice(const MessageBlock& block) {
    DeviceRecord device;
    if (const auto* firmware = std::get_if<FirmwareRequest>(&block.request)) {
        device.ip = firmware->ip;
        device.mac = firmware->mac;
        return device;
    }
    const auto* console = std::get_if<ConsoleRequest>(&block.request);
    const bool restarts = block.code == code::kStartEncryption ||
                          block.code == code::kStartRestoreSettings ||
                          block.code == code::kStartAclAdd;
    if (!console || !restarts || console->kind == 2)
        return std::nullopt;
    device.ip = console->ip;
    return device;
}

bool IsStationBlock(const MessageBlock& block) {
    const auto* console = std::get_if<ConsoleRequest>(&block.request);
    return console && console->kind == 2;
}

} // namespace

BatchQueue::BatchQueue(BatchStopRule stopRule, std::size_t width)
    : stopRule_(std::move(stopRule)), width_(std::max<std::size_t>(width, 1)) {}

void BatchQueue::Enqueue(BatchRow row, MessageBlockPtr block) {
    if (std::find(startCodes_.begin(), startCodes_.end(), block->code) == startCodes_.end())
        startCodes_.push_back(block->code);
    queued_.push_back({std::move(row), std::move(block)});
}

bool BatchQueue::Expects(const MessageBlock& result) const {
    return result.code == code::ResultOf(code::kStartRestartConfirm) ||
           std::any_of(startCodes_.begin(), startCodes_.end(),
                       [&](std::uint32_t start) { return result.code == code::ResultOf(start); });
}

bool BatchQueue::MustWait(const BatchPost& next) const {
    // An access point that restarts while a station is being set would cut
    // the station's console session, which runs over its radio.
    return !IsStationBlock(*next.block) &&
           std::any_of(inFlight_.begin(), inFlight_.end(),
                       [](const OutBlock& out) { return out.station; });
}

std::vector<BatchPost> BatchQueue::TakeNext() {
    std::vector<BatchPost> posts;
    while (!queued_.empty() && inFlight_.size() < width_ && !MustWait(queued_.front())) {
        BatchPost post = std::move(queued_.front());
        queued_.pop_front();
        // One at a time, the last block waits for its restart; in parallel
        // none does, the batch confirms every restart once at its end.
        if (width_ == 1 && queued_.empty())
            SetWaitForRestart(*post.block);
        inFlight_.push_back({post.row, RestartedDevice(*post.block), IsStationBlock(*post.block)});
        posts.push_back(std::move(post));
    }
    return posts;
}

std::vector<BatchPost> BatchQueue::Start() {
    return TakeNext();
}

std::vector<BatchRow> BatchQueue::Discard() {
    std::vector<BatchRow> rows;
    for (BatchPost& post : queued_)
        rows.push_back(std::move(post.row));
    queued_.clear();
    return rows;
}

BatchStep BatchQueue::Stop(int messageId, BatchStep step) {
    for (const BatchPost& post : queued_)
        step.discarded.push_back(post.row);
    queued_.clear();
    inFlight_.clear();
    confirming_ = false;
    step.outcome = BatchStep::Outcome::Stopped;
    step.messageId = messageId;
    return step;
}

BatchStep BatchQueue::OnResult(const MessageBlock& result) {
    BatchStep step;
    if (confirming_ && result.code == code::ResultOf(code::kStartRestartConfirm))
        return OnConfirmation(result);
    if (inFlight_.empty())
        return step;
    const auto running = std::find_if(inFlight_.begin(), inFlight_.end(),
                                      [&](const OutBlock& r) { return r.row.ip == result.text; });
    if (running == inFlight_.end()) {
        // A result the batch cannot place: it has lost track of its devices.
        return Stop(msg::kNetworkFailed, std::move(step));
    }
    const BatchRow row = running->row;
    // In parallel a restarted access point is marked once the confirmation
    // has looked for it.
    if (width_ > 1 && result.ok && running->restarts)
        restarted_.emplace_back(row, *running->restarts);
    else
        step.marks.push_back({row, result.ok, result.ok ? 0 : result.messageId});
    inFlight_.erase(running);
    const bool stops =
        !result.ok && (result.messageId == msg::kCancelled || stopRule_(row, result.messageId));
    if (width_ == 1) {
        if (stops)
            return Stop(result.messageId, std::move(step));
        step.posts = TakeNext();
        step.outcome = Empty() ? BatchStep::Outcome::Finished : BatchStep::Outcome::Continue;
        return step;
    }
    if (stops && !stopping_) {
        stopping_ = result.messageId;
        for (const BatchPost& post : queued_)
            discarded_.push_back(post.row);
        queued_.clear();
    }
    return EndParallel(std::move(step));
}

BatchStep BatchQueue::EndParallel(BatchStep step) {
    step.outcome = BatchStep::Outcome::Continue;
    if (!stopping_)
        step.posts = TakeNext();
    if (!inFlight_.empty() || !step.posts.empty())
        return step;
    if (stopping_) {
        // A stopped batch waits for no restart: what restarted is done.
        for (const auto& [row, device] : restarted_)
            step.marks.push_back({row, true, 0});
        restarted_.clear();
        step.discarded = std::move(discarded_);
        discarded_.clear();
        const int messageId = *stopping_;
        stopping_.reset();
        return Stop(messageId, std::move(step));
    }
    if (restarted_.empty()) {
        step.outcome = BatchStep::Outcome::Finished;
        return step;
    }
    auto confirm = MessageBlock::make(code::kStartRestartConfirm);
    for (const auto& [row, device] : restarted_)
        confirm->devices.push_back(device);
    confirming_ = true;
    step.posts.push_back({BatchRow{}, std::move(confirm)});
    return step;
}

BatchStep BatchQueue::OnConfirmation(const MessageBlock& result) {
    confirming_ = false;
    BatchStep step;
    std::optional<int> stopsWith;
    for (const auto& [row, device] : restarted_) {
        const std::string& ip = device.ip;
        // A failure lists the access points not seen by then; one that lists
        // none leaves every restart unconfirmed.
        const bool unseen =
            !result.ok && (result.devices.empty() ||
                           std::any_of(result.devices.begin(), result.devices.end(),
                                       [&](const DeviceRecord& d) { return d.ip == ip; }));
        step.marks.push_back({row, !unseen, unseen ? result.messageId : 0});
        if (unseen && !stopsWith && stopRule_(row, result.messageId))
            stopsWith = result.messageId;
    }
    restarted_.clear();
    if (!result.ok && result.messageId == msg::kCancelled)
        stopsWith = msg::kCancelled;
    if (stopsWith)
        return Stop(*stopsWith, std::move(step));
    step.outcome = BatchStep::Outcome::Finished;
    return step;
}

} // namespace skyvane
