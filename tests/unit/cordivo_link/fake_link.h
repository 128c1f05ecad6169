/*
 * A test double that stands in for the link port, timer service and result sink of the link engine
 * at the same time. Each port call is logged as a short text in `calls` (sent commands also go
 * into `sent`), and the knobs set what each call returns. Timers hold virtual deadlines only:
 * Start arms one, Pause advances the clock without firing anything, and only Advance fires the due
 * timers back into the engine, in deadline order. Posted results are kept as one-line texts made
 * by Describe, so tests compare them as strings; Forget clears the three records between steps.
 */
#pragma once

// A fake link for driving the link engine: it records what the engine does to
// the link, runs the four timers on virtual time and collects the results.

#include "common/platform/path_text.h"
#include "cordivo/link/link_engine.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kit::test {

// Renders a result as "NAME ok ERROR" with the error in upper-case hexadecimal; an unknown code
// shows as "?".
inline std::string Describe(const LinkResult& result) {
    const char* name = "?";
    switch (result.code) {
    case RESULT_CONNECT:
        name = "CONNECT";
        break;
    case RESULT_DISCONNECT:
        name = "DISCONNECT";
        break;
    case RESULT_RECEIVE:
        name = "RECEIVE";
        break;
    case RESULT_SEND:
        name = "SEND";
        break;
    case RESULT_LINK_LOST:
        name = "LINK_LOST";
        break;
    default:
        break;
    }
    char text[64];
    // For example, {RESULT_SEND, 0, 0xFF08} becomes "SEND 0 FF08".
    std::snprintf(text, sizeof text, "%s %u %X", name, result.ok, result.error);
    return text;
}

class FakeLink : public LinkPort, public LinkTimers, public LinkResultSink {
public:
    // Knobs.
    bool openSucceeds = true;
    // Each knob sets the return value of its call.
    bool programSucceeds = true;
    bool ftpSucceeds = true;
    // A command listed here is still logged and recorded; only its send reports failure.
    std::set<Command> failingSends;

    // What happened.
    std::vector<std::string>
        calls; // "open", "close", "send 0301", "program <path", "ftp put x", ...
    std::vector<LinkCommand> sent;
    std::vector<std::string> results;
    std::int64_t now = 0; // virtual milliseconds

    bool OpenLink() override {
        calls.push_back("open");
        return openSucceeds;
    }
    void CloseLink() override { calls.push_back("close"); }
    bool SendCommand(const LinkCommand& command) override {
        char text[16];
        // Four upper-case hexadecimal digits, so a code of 0x0301 logs "send 0301".
        std::snprintf(text, sizeof text, "send %04X", static_cast<unsigned>(command.code));
        calls.push_back(text);
        sent.push_back(command);
        return failingSends.count(command.code) == 0;
    }
    bool RunTransferProgram(BodyDirection direction, const std::filesystem::path& path) override {
        calls.push_back((direction == BodyDirection::FromHandset ? "program <" : "program >") +
                        PathToUtf8(path));
        return programSucceeds;
    }
    bool FtpTransfer(FtpDirection direction, const std::string& name,
                     const std::filesystem::path&) override {
        // Indexed by the FtpDirection value, so this order must match that enum: get, put, rm.
        static const char* const kNames[] = {"get ", "put ", "rm "};
        calls.push_back("ftp " + std::string(kNames[static_cast<int>(direction)]) + name);
        return ftpSucceeds;
    }
    // Only the clock moves: a timer whose deadline passes here fires at the next Advance.
    void Pause(std::chrono::milliseconds period) override { now += period.count(); }
    void RemoveLocalFile(const std::filesystem::path& path) override {
        calls.push_back("delete " + PathToUtf8(path));
    }

    void Start(LinkTimer timer, std::chrono::milliseconds period) override {
        auto& deadline = deadlines_[static_cast<std::size_t>(timer)];
        // Starting a running timer keeps its earlier deadline; the engine must Stop it first to
        // push the deadline back.
        if (!deadline) {
            deadline = now + period.count();
        }
    }
    void Stop(LinkTimer timer) override { deadlines_[static_cast<std::size_t>(timer)].reset(); }
    bool Running(LinkTimer timer) const {
        return deadlines_[static_cast<std::size_t>(timer)].has_value();
    }

    void Post(const LinkResult& result) override { results.push_back(Describe(result)); }

    // Lets `milliseconds` of virtual time pass, firing timers in deadline order.
    void Advance(LinkEngine& engine, std::int64_t milliseconds) {
        // Timers due later than `end` stay armed for a later Advance.
        const std::int64_t end = now + milliseconds;
        for (;;) {
            std::optional<std::size_t> next;
            for (std::size_t i = 0; i < deadlines_.size(); ++i) {
                if (deadlines_[i] && *deadlines_[i] <= end &&
                    (!next || *deadlines_[i] < *deadlines_[*next])) {
                    next = i;
                }
            }
            if (!next) {
                break;
            }
            now = *deadlines_[*next];
            // Cleared before OnTimer, so the engine may restart the timer from the handler; the
            // rescan then fires it again if its new deadline is still within `end`.
            deadlines_[*next].reset();
            engine.OnTimer(static_cast<LinkTimer>(*next));
        }
        // The clock always ends at `end`, even if no timer fired.
        now = end;
    }

    // The knobs, the clock and the armed timers are left as they are.
    void Forget() {
        calls.clear();
        sent.clear();
        results.clear();
    }

private:
    // One optional deadline per LinkTimer value; empty means stopped.
    std::array<std::optional<std::int64_t>, 4> deadlines_;
};

inline HandsetMessage Reply(Command code, bool ok = true, std::uint32_t error = 0) {
    HandsetMessage message;
    message.code = code;
    message.ok = ok;
    // An error is kept only on failure, so Reply(code, true, 5) carries error 0.
    message.error = ok ? 0 : error;
    return message;
}

} // namespace kit::test
