/*
 * Spreads start requests over a fixed set of worker threads. Each worker has a Relay that forwards
 * its blocks to the active view. busy_, guarded by busyLock_, is shared between post, which claims
 * the first free slot, and the relays, which release slots from the worker threads.
 */
#include "skyvane/worker/communicate_pool.h"

#include "skyvane/operations/device_operation.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/worker/discovery_hub.h"

#include <algorithm>

namespace skyvane {

CCommunicatePool::CCommunicatePool(WorkerConfig config, std::size_t width) {
    // A width of 0 becomes 1, so workers_.front() in post always exists.
    width = std::max<std::size_t>(width, 1);
    // Only pools of two or more get a shared hub, and a hub already in config is kept; a single
    // worker binds the discovery port itself.
    if (width > 1 && !config.sharedDiscovery)
        config.sharedDiscovery = std::make_shared<DiscoveryHub>(config.discoveryPort);
    busy_.assign(width, false);
    for (std::size_t i = 0; i < width; ++i) {
        relays_.push_back(std::make_unique<Relay>(*this, i));
        workers_.push_back(std::make_unique<CCommunicateThread>(config));
        // Each worker reports to its own relay, whose index is the worker's busy_ slot.
        workers_.back()->setActiveView(relays_.back().get());
    }
}

CCommunicatePool::~CCommunicatePool() {
    stop();
}

void CCommunicatePool::registerOperation(std::uint32_t startCode, const OperationFactory& factory) {
    for (auto& worker : workers_)
        worker->registerOperation(startCode, factory);
}

bool CCommunicatePool::start() {
    return std::all_of(workers_.begin(), workers_.end(),
                       [](const auto& worker) { return worker->start(); });
}

void CCommunicatePool::stop() {
    for (auto& worker : workers_)
        worker->stop();
}

void CCommunicatePool::post(MessageBlockPtr block) {
    if (!block)
        return;
    if (block->code == code::kCancel) {
        for (auto& worker : workers_)
            worker->post(MessageBlock::make(code::kCancel));
        return;
    }
    if (!code::IsStart(block->code)) {
        // Other non-start blocks go to the first worker only and claim no slot.
        workers_.front()->post(std::move(block));
        return;
    }
    // free stays workers_.size() when no slot is free: with width 2 and both busy, free is 2 and
    // the start is refused.
    std::size_t free = workers_.size();
    {
        const std::lock_guard lock(busyLock_);
        const auto found = std::find(busy_.begin(), busy_.end(), false);
        if (found != busy_.end()) {
            *found = true;
            free = static_cast<std::size_t>(found - busy_.begin());
        }
    }
    if (free < workers_.size()) {
        workers_[free]->post(std::move(block));
    } else if (ResultSink* view = activeView_.load()) {
        view->deliver(RefusedStartResult(*block, msg::kTryAgain));
    }
}

void CCommunicatePool::Relay::deliver(MessageBlockPtr block) {
    // Progress leaves the slot claimed; any other block, a worker's refusal included, counts as
    // the result and frees it.
    if (block->code != code::kProgress) {
        const std::lock_guard lock(pool_.busyLock_);
        pool_.busy_[index_] = false;
    }
    if (ResultSink* view = pool_.activeView_.load())
        view->deliver(std::move(block));
}

} // namespace skyvane
