#pragma once

// What the ZMODEM sender and receiver share: the calls their driver makes,
// time, bounded retries, the end of a session, and the hunt for headers in
// the received bytes.
//
// A driver hands every received byte to Receive(), writes whatever
// TakeOutput() gives to the line, and calls Tick() once the time of
// Deadline() has come, until status() is no longer Running. Time is any
// steady count of milliseconds; nothing here reads a clock.

#include "cordivo/zmodem/frames.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kit::zmodem {

using Millis = std::chrono::milliseconds;

enum class Status {
    Running,
    Complete, // the file went across whole
    Skipped,  // the receiver declined the file (sender only)
    Failed,
};

struct Limits {
    // Silence after which a side asks again.
    Millis timeout{10000};
    // Tries in a row without progress (timeouts, damaged frames, repeated
    // requests for one position) before the session fails.
    int maxRetries = 10;
};

class Session {
public:
    virtual ~Session() = default;

    virtual void Receive(std::string_view bytes, Millis now) = 0;
    virtual void Tick(Millis now) = 0;
    // Up to `limit` bytes for the line (more only when one frame must go
    // whole); empty when there is nothing to send now.
    virtual std::string TakeOutput(std::size_t limit, Millis now);

    // When Tick() next has work; Millis::max() when it has none.
    Millis Deadline() const { return status_ == Status::Running ? deadline_ : Millis::max(); }
    Status status() const { return status_; }
    // Why the session failed, in a few words.
    const std::string& failure() const { return failure_; }

    // Ends the session from outside (the program is told to stop): the far
    // side is cancelled.
    void Abandon(std::string reason);

protected:
    explicit Session(Limits limits) : limits_(limits) {}

    // Notes `bytes` and watches them for the far side's cancel (five ZDLE in a row).
    void Take(std::string_view bytes);
    // The next header in the received bytes, skipping noise; nullopt until
    // one is whole. Sets the session failed when the far side cancelled.
    std::optional<HeaderRead> NextHeader();
    bool Cancelled() const { return cancelRun_ >= 5; }

    void SendHex(const Header& header) { encoder_.HexHeader(out_, header); }
    void Arm(Millis now) { deadline_ = now + limits_.timeout; }
    // One more try without progress; false (and the session failed) when
    // there are no tries left.
    bool Retry(const char* what);
    // One more try without progress where running out is not a failure;
    // false when there are no tries left.
    bool TryAgain() { return ++retries_ <= limits_.maxRetries; }
    void Progress() { retries_ = 0; }
    void Finish(Status status) { status_ = status; }
    // Fails the session; the far side is told with the cancel sequence.
    void Fail(std::string reason, bool cancelFarSide = true);

    Limits limits_;
    Encoder encoder_;
    std::string input_;
    std::string out_; // for the line, not taken yet
    Millis deadline_ = Millis::max();

private:
    Status status_ = Status::Running;
    std::string failure_;
    int retries_ = 0;
    int cancelRun_ = 0;
};

} // namespace kit::zmodem
