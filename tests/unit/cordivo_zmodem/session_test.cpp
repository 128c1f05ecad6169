// The sender and the receiver against each other in virtual time, through a
// line that can flip a bit, drop a run of bytes, stop for a while or go dead
// at a chosen offset; and each of them against a scripted far side for what
// the other does not do.

#include "cordivo/zmodem/receiver.h"
#include "cordivo/zmodem/sender.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kit::zmodem {
namespace {

using namespace std::chrono_literals;

std::string Body(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 256) % 256); // every byte value
    }
    return bytes;
}

enum class Fault { None, Flip, Drop, Pause, Dead };

struct LineFault {
    Fault kind = Fault::None;
    std::size_t offset = 0; // counted in the bytes the line has carried one way
    std::size_t length = 0; // bytes dropped
    Millis pause{0};
};

// One direction of the line. It holds up to `kInFlight` bytes, as a serial
// driver and the far side's input do: a side that asks for a position again
// still receives what was already on its way.
class Line {
public:
    static constexpr std::size_t kInFlight = 4096;

    explicit Line(LineFault fault) : fault_(fault) {}

    bool HasRoom() const { return queue_.size() < kInFlight; }

    void Put(std::string_view bytes, Millis now) {
        for (const char c : bytes) {
            const std::size_t at = carried_++;
            if (at == fault_.offset && fault_.kind == Fault::Pause) {
                heldUntil_ = now + fault_.pause;
            }
            const bool inFault = at >= fault_.offset;
            if ((fault_.kind == Fault::Drop && inFault && at < fault_.offset + fault_.length) ||
                (fault_.kind == Fault::Dead && inFault)) {
                continue;
            }
            queue_ +=
                fault_.kind == Fault::Flip && at == fault_.offset ? static_cast<char>(c ^ 0x04) : c;
        }
    }

    // What arrives at the far end by `now`.
    std::string Take(Millis now) {
        if (now < heldUntil_) {
            return {};
        }
        return std::exchange(queue_, {});
    }

    Millis heldUntil() const { return heldUntil_; }

private:
    LineFault fault_;
    std::size_t carried_ = 0;
    std::string queue_;
    Millis heldUntil_{0};
};

struct Outcome {
    Status sender = Status::Running;
    Status receiver = Status::Running;
    std::string received;
    std::string failure;
    Millis elapsed{0};
};

constexpr Limits kLimits{10000ms, 10};

Outcome Transfer(const std::string& body, LineFault forward, LineFault backward = {},
                 ReceiverOptions receiverOptions = {}, SenderOptions senderOptions = {}) {
    receiverOptions.limits = kLimits;
    senderOptions.limits = kLimits;
    Millis now{0};
    Sender sender("file.bin", body, senderOptions, now);
    Receiver receiver(receiverOptions, now);
    Line toReceiver(forward);
    Line toSender(backward);
    while (now < 3600s) {
        bool moved = false;
        while (toReceiver.HasRoom()) {
            const std::string out = sender.TakeOutput(1024, now);
            if (out.empty()) {
                break;
            }
            toReceiver.Put(out, now);
            moved = true;
        }
        if (const std::string in = toReceiver.Take(now); !in.empty()) {
            receiver.Receive(in, now);
            moved = true;
        }
        if (const std::string out = receiver.TakeOutput(1024, now); !out.empty()) {
            toSender.Put(out, now);
            moved = true;
        }
        if (const std::string in = toSender.Take(now); !in.empty()) {
            sender.Receive(in, now);
            moved = true;
        }
        if (moved) {
            now += 1ms; // a little time passes with every exchange
            continue;
        }
        if (sender.status() != Status::Running && receiver.status() != Status::Running) {
            break;
        }
        Millis next = std::min(sender.Deadline(), receiver.Deadline());
        for (const Millis held : {toReceiver.heldUntil(), toSender.heldUntil()}) {
            if (held > now) {
                next = std::min(next, held);
            }
        }
        if (next == Millis::max()) {
            break;
        }
        now = std::max(now, next);
        sender.Tick(now);
        receiver.Tick(now);
    }
    Outcome outcome;
    outcome.sender = sender.status();
    outcome.receiver = receiver.status();
    outcome.elapsed = now;
    outcome.failure = receiver.failure();
    if (receiver.status() == Status::Complete) {
        outcome.received = receiver.body();
    }
    return outcome;
}

TEST(ZmodemSession, FilesOfEverySizeCrossWhole) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1023},
                                   std::size_t{1024}, std::size_t{30720}, std::size_t{1} << 20}) {
        for (const bool escapeAll : {false, true}) {
            SCOPED_TRACE(size);
            SenderOptions options;
            options.escapeAllControls = escapeAll;
            const Outcome outcome = Transfer(Body(size), {}, {}, {}, options);
            EXPECT_EQ(outcome.sender, Status::Complete);
            ASSERT_EQ(outcome.receiver, Status::Complete) << outcome.failure;
            EXPECT_TRUE(outcome.received == Body(size));
            EXPECT_LT(outcome.elapsed, 5s); // no timeout was needed
        }
    }
}

struct FaultCase {
    const char* what;
    LineFault forward;
    LineFault backward;
};

// Whatever one fault does, the transfer recovers and the file is whole.
TEST(ZmodemSession, RecoversFromAFaultAnywhere) {
    const std::size_t size = 100000;
    const std::vector<FaultCase> cases = {
        {"flip in ZRQINIT", {Fault::Flip, 5}, {}},
        {"flip in ZFILE", {Fault::Flip, 40}, {}},
        {"flip in the first data", {Fault::Flip, 80}, {}},
        {"flip in the middle", {Fault::Flip, 60000}, {}},
        {"flip in the last subpacket", {Fault::Flip, 125000}, {}},
        {"flip in ZRINIT", {}, {Fault::Flip, 8}},
        {"flip in ZRPOS", {}, {Fault::Flip, 30}},
        {"flip in the ZRINIT after ZEOF", {}, {Fault::Flip, 50}},
        {"flip in the receiver's ZFIN", {}, {Fault::Flip, 70}},
        {"dropped run in data", {Fault::Drop, 20000, 300}, {}},
        {"dropped subpacket end", {Fault::Drop, 1100, 40}, {}},
        {"dropped ZEOF", {Fault::Drop, 125800, 5000}, {}},
        {"dropped ZRPOS", {}, {Fault::Drop, 20, 20}},
        {"dropped ZFIN", {}, {Fault::Drop, 60, 40}},
        {"pause past the timeout in data", {Fault::Pause, 30000, 0, 15s}, {}},
        {"pause past the timeout before ZFILE", {Fault::Pause, 30, 0, 25s}, {}},
        {"pause past the timeout of the answers", {}, {Fault::Pause, 20, 0, 15s}},
    };
    const std::string body = Body(size);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Transfer(body, c.forward, c.backward);
        ASSERT_EQ(outcome.receiver, Status::Complete) << outcome.failure;
        EXPECT_TRUE(outcome.received == body);
        EXPECT_EQ(outcome.sender, Status::Complete);
        EXPECT_LT(outcome.elapsed, 2min);
    }
}

// A line that goes dead ends both sides with a failure after their tries,
// within a bound, and nothing counts as received.
TEST(ZmodemSession, ADeadLineFailsWithinItsTries) {
    const std::vector<FaultCase> cases = {
        {"dead before anything", {Fault::Dead, 0}, {}},
        {"dead in the data", {Fault::Dead, 50000}, {}},
        {"answers dead", {}, {Fault::Dead, 0}},
        {"answers dead after ZRPOS", {}, {Fault::Dead, 30}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Transfer(Body(100000), c.forward, c.backward);
        EXPECT_EQ(outcome.receiver, Status::Failed);
        EXPECT_EQ(outcome.sender, Status::Failed);
        EXPECT_TRUE(outcome.received.empty());
        // Every try waits one timeout at most, plus the first.
        EXPECT_LE(outcome.elapsed, kLimits.timeout * (kLimits.maxRetries + 2));
    }
}

TEST(ZmodemSession, AFileLargerThanTheReceiverTakesIsDeclined) {
    ReceiverOptions options;
    options.maxFileSize = 1000;
    const Outcome outcome = Transfer(Body(1001), {}, {}, options);
    EXPECT_EQ(outcome.sender, Status::Skipped);
    EXPECT_EQ(outcome.receiver, Status::Failed);
    EXPECT_EQ(outcome.failure, "the file is larger than 1000 bytes");
}

// A far side that answers as the test says; it reads what the side under
// test sends as headers and subpackets.
class Script {
public:
    explicit Script(Session& side) : side_(side) {}

    void Hex(const Header& header) {
        Send([&](std::string& out) { encoder_.HexHeader(out, header); });
    }
    void Binary(const Header& header, bool crc32) {
        Send([&](std::string& out) { encoder_.BinaryHeader(out, header, crc32); });
    }
    void Subpacket(std::string_view data, FrameEnd end, bool crc32) {
        Send([&](std::string& out) { encoder_.Subpacket(out, data, end, crc32); });
    }
    void Raw(std::string_view bytes) { side_.Receive(bytes, now); }

    // Everything the side sent since the last call.
    std::string Sent() {
        std::string all;
        for (std::string out; !(out = side_.TakeOutput(1 << 20, now)).empty();) {
            all += out;
        }
        return all;
    }

    // The headers in what the side sent, with the subpackets' endings between them.
    std::vector<std::string> Frames(bool crc32) {
        std::string line = Sent();
        std::vector<std::string> frames;
        bool& data = inData_;
        while (!line.empty()) {
            if (data) {
                const SubpacketRead read = ReadSubpacket(line, crc32);
                if (read.status != ReadStatus::Ok) {
                    break;
                }
                frames.push_back(std::string("data ") + static_cast<char>(read.end));
                line.erase(0, read.consumed);
                data = read.end == FrameEnd::ZCRCG || read.end == FrameEnd::ZCRCQ;
                continue;
            }
            const std::size_t pad = line.find(kPad);
            if (pad == std::string::npos) {
                break;
            }
            line.erase(0, pad);
            const HeaderRead read = ReadHeader(line);
            if (read.status != ReadStatus::Ok) {
                line.erase(0, 1);
                continue;
            }
            line.erase(0, read.consumed);
            frames.push_back(std::to_string(static_cast<int>(read.header.type)) + "@" +
                             std::to_string(read.header.Position()));
            const FrameType type = read.header.type;
            data = type == FrameType::ZFILE || type == FrameType::ZDATA;
        }
        return frames;
    }

    Millis now{0};

private:
    template <typename Write> void Send(Write write) {
        std::string out;
        write(out);
        side_.Receive(out, now);
    }

    Session& side_;
    Encoder encoder_;
    bool inData_ = false; // subpackets come next
};

std::string HeaderName(FrameType type, std::uint32_t position = 0) {
    return std::to_string(static_cast<int>(type)) + "@" + std::to_string(position);
}

// A receiver with a buffer and without overlapped I/O gets segments that end
// with ZCRCW, each acknowledged before the next; CRC-16 when it has no CRC-32.
TEST(ZmodemSession, SenderWaitsForEachSegmentOfABufferedReceiver) {
    Sender sender("a", Body(2500), {}, 0ms);
    Script receiver(sender);
    EXPECT_EQ(receiver.Frames(false), std::vector<std::string>{HeaderName(FrameType::ZRQINIT)});
    Header init = Header::Flags(FrameType::ZRINIT, kCanFullDuplex);
    init.data[0] = 0x00; // a buffer of 1024 bytes
    init.data[1] = 0x04;
    receiver.Hex(init);
    const std::string zfile = HeaderName(FrameType::ZFILE, 0x01000000);
    EXPECT_EQ(receiver.Frames(false), (std::vector<std::string>{zfile, "data k"}));
    receiver.Hex(Header::At(FrameType::ZRPOS, 0));
    EXPECT_EQ(receiver.Frames(false),
              (std::vector<std::string>{HeaderName(FrameType::ZDATA, 0), "data k"}));
    receiver.Hex(Header::At(FrameType::ZACK, 1024));
    EXPECT_EQ(receiver.Frames(false),
              (std::vector<std::string>{HeaderName(FrameType::ZDATA, 1024), "data k"}));
    // No acknowledgement: after the timeout it goes on from where it was.
    receiver.now = 10s;
    sender.Tick(receiver.now);
    EXPECT_EQ(receiver.Frames(false),
              (std::vector<std::string>{HeaderName(FrameType::ZDATA, 2048), "data h",
                                        HeaderName(FrameType::ZEOF, 2500)}));
    receiver.Hex(Header::Flags(FrameType::ZRINIT, kCanFullDuplex));
    EXPECT_EQ(receiver.Frames(false), std::vector<std::string>{HeaderName(FrameType::ZFIN)});
    receiver.Hex(Header::At(FrameType::ZFIN, 0));
    EXPECT_EQ(receiver.Sent(), "OO");
    EXPECT_EQ(sender.status(), Status::Complete);
}

// The receiver reads CRC-16 frames, answers ZCRCQ and ZCRCW with ZACK, takes
// one file only, and is ended by the sender's cancel.
TEST(ZmodemSession, ReceiverAnswersEachEndingAndTakesOneFile) {
    Receiver receiver({}, 0ms);
    Script sender(receiver);
    ASSERT_EQ(sender.Frames(false),
              std::vector<std::string>{HeaderName(FrameType::ZRINIT, 0x23000000)});
    sender.Binary(Header::Flags(FrameType::ZFILE, kBinaryFile), false);
    sender.Subpacket(std::string("x.bin\0"
                                 "6 0 0",
                                 11),
                     FrameEnd::ZCRCW, false);
    EXPECT_EQ(sender.Frames(false), std::vector<std::string>{HeaderName(FrameType::ZRPOS, 0)});
    EXPECT_EQ(receiver.announced().name, "x.bin");
    EXPECT_EQ(receiver.announced().size, 6u);
    sender.Binary(Header::At(FrameType::ZDATA, 0), false);
    sender.Subpacket("ab", FrameEnd::ZCRCG, false);
    sender.Subpacket("cd", FrameEnd::ZCRCQ, false);
    sender.Subpacket("ef", FrameEnd::ZCRCW, false);
    EXPECT_EQ(sender.Frames(false), (std::vector<std::string>{HeaderName(FrameType::ZACK, 4),
                                                              HeaderName(FrameType::ZACK, 6)}));
    sender.Binary(Header::At(FrameType::ZEOF, 6), false);
    EXPECT_EQ(sender.Frames(false),
              std::vector<std::string>{HeaderName(FrameType::ZRINIT, 0x23000000)});
    sender.Binary(Header::Flags(FrameType::ZFILE, kBinaryFile), false);
    sender.Subpacket(std::string("y.bin\0"
                                 "1",
                                 7),
                     FrameEnd::ZCRCW, false);
    EXPECT_EQ(sender.Frames(false), std::vector<std::string>{HeaderName(FrameType::ZSKIP)});
    sender.Hex(Header::At(FrameType::ZFIN, 0));
    EXPECT_EQ(sender.Frames(false), std::vector<std::string>{HeaderName(FrameType::ZFIN)});
    sender.Raw("OO");
    EXPECT_EQ(receiver.status(), Status::Complete);
    EXPECT_EQ(receiver.body(), "abcdef");

    Receiver cancelled({}, 0ms);
    Script far(cancelled);
    far.Sent();
    far.Raw(CancelSequence());
    EXPECT_EQ(cancelled.status(), Status::Failed);
    EXPECT_EQ(far.Sent(), ""); // a cancelled side does not cancel back
}

TEST(ZmodemSession, AnAbandonedSideCancelsTheOther) {
    Sender sender("a", Body(10), {}, 0ms);
    sender.TakeOutput(1 << 20, 0ms);
    sender.Abandon("stopped");
    Receiver receiver({}, 0ms);
    receiver.Receive(sender.TakeOutput(1 << 20, 0ms), 0ms);
    EXPECT_EQ(sender.status(), Status::Failed);
    EXPECT_EQ(receiver.status(), Status::Failed);
    EXPECT_EQ(receiver.failure(), "cancelled by the sender");
}

} // namespace
} // namespace kit::zmodem
