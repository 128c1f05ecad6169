/*
 * Shared session plumbing: Take feeds received bytes into input_, NextHeader pulls whole headers
 * from it, and out_ queues line bytes until TakeOutput drains them. Fail sets the status and can
 * replace that queue with the cancel sequence.
 */
#include "cordivo/zmodem/session.h"

namespace kit::zmodem {

std::string Session::TakeOutput(std::size_t limit, Millis) {
    // At most `limit` bytes come off the front of the queue; the time argument is unused here.
    std::string taken = out_.substr(0, limit);
    out_.erase(0, taken.size());
    return taken;
}

void Session::Abandon(std::string reason) {
    // Only a running session fails here, so an earlier failure reason is never overwritten.
    if (status_ == Status::Running) {
        Fail(std::move(reason));
    }
}

void Session::Take(std::string_view bytes) {
    for (const char c : bytes) {
        // The run of ZDLE carries across calls, and the loop stops once it reaches five, so
        // Cancelled() stays true.
        cancelRun_ = c == kDle ? cancelRun_ + 1 : 0;
        if (Cancelled()) {
            break;
        }
    }
    input_.append(bytes);
}

std::optional<HeaderRead> Session::NextHeader() {
    while (status_ == Status::Running) {
        if (Cancelled()) {
            Fail("cancelled by the other side", false);
            return std::nullopt;
        }
        const std::size_t start = input_.find(kPad);
        if (start == std::string::npos) {
            input_.clear();
            return std::nullopt;
        }
        input_.erase(0, start);
        const HeaderRead read = ReadHeader(input_);
        if (read.status == ReadStatus::Incomplete) {
            return std::nullopt;
        }
        if (read.status == ReadStatus::Bad) {
            // Dropping only the pad of a bad header lets the next search start just past it rather
            // than stall on it.
            input_.erase(0, 1);
            continue;
        }
        input_.erase(0, read.consumed);
        return read;
    }
    return std::nullopt;
}

bool Session::Retry(const char* what) {
    if (!TryAgain()) {
        Fail(std::string(what) + ", " + std::to_string(limits_.maxRetries) + " tries");
        return false;
    }
    return true;
}

void Session::Fail(std::string reason, bool cancelFarSide) {
    status_ = Status::Failed;
    failure_ = std::move(reason);
    // What was not sent yet is stale now.
    out_.clear();
    if (cancelFarSide) {
        out_ = CancelSequence();
    }
}

} // namespace kit::zmodem
