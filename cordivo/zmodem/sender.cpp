/*
 * Drives the sending side. The constructor queues "rz\r" and ZRQINIT, and Receive passes each
 * header from the receiver to OnHeader. Once a deadline passes, Tick repeats what the current
 * state waits on an answer for, or goes on. Data is not encoded ahead: TakeOutput calls EncodeNext
 * only while the state is Streaming, so a ZRPOS can clear the queue and restart from any position.
 * position_ is the next body byte to encode, and sinceAck_ counts the bytes since the last ZDATA,
 * which segment_ bounds when the receiver needs acknowledgements.
 */
#include "cordivo/zmodem/sender.h"

#include "cordivo/zmodem/crc.h"

#include <algorithm>

namespace kit::zmodem {

Sender::Sender(std::string name, std::string body, SenderOptions options, Millis now)
    : Session(options.limits), name_(std::move(name)), body_(std::move(body)), options_(options) {
    // Example: 4096 becomes 1024 and 0 becomes 32, so a subpacket is never empty while data is
    // left.
    options_.subpacketSize = std::clamp<std::size_t>(options_.subpacketSize, 32, 1024);
    encoder_.SetEscapeAllControls(options_.escapeAllControls);
    // "rz" and CR start a receiving program on a terminal line.
    out_ = "rz\r";
    SendHex(Header::At(FrameType::ZRQINIT, 0));
    Arm(now);
}

void Sender::Receive(std::string_view bytes, Millis now) {
    if (status() != Status::Running) {
        return;
    }
    Take(bytes);
    while (status() == Status::Running) {
        const auto read = NextHeader();
        if (!read) {
            return;
        }
        OnHeader(read->header, now);
    }
}

void Sender::OnHeader(const Header& header, Millis now) {
    // offered is true once ZFILE has gone out. sending also leaves out AwaitFin, so a ZRPOS or
    // ZSKIP after ZFIN is ignored.
    const bool offered = state_ != State::AwaitInit;
    const bool sending = offered && state_ != State::AwaitFin;
    switch (header.type) {
    case FrameType::ZABORT:
    case FrameType::ZFERR:
    case FrameType::ZCAN:
        Fail("the receiver aborted", false);
        break;
    case FrameType::ZRINIT:
        // A receiver announces itself again when it sees ZRQINIT, so one more
        // ZRINIT after ZFILE is usual; a lost ZFILE is offered again on the timeout.
        if (state_ == State::AwaitInit) {
            const std::uint8_t flags = header.Zf0();
            crc32_ = (flags & kCanCrc32) != 0;
            encoder_.SetEscapeAllControls(options_.escapeAllControls ||
                                          (flags & kEscapeAllControls) != 0);
            // ZP0 and ZP1 hold the receiver's buffer size, low byte first: 0x00 and 0x04 give
            // 1024, so every 1024 bytes end with ZCRCW. A size of zero from a receiver with full
            // duplex and overlapped I/O leaves segment_ at 0 and streams. A size of zero from any
            // other receiver makes each subpacket its own segment.
            const std::size_t buffer = header.data[0] | header.data[1] << 8;
            if (buffer != 0) {
                segment_ = buffer;
            } else if ((flags & kCanOverlapIo) == 0 || (flags & kCanFullDuplex) == 0) {
                segment_ = options_.subpacketSize;
            }
            Progress();
            OfferFile(now);
        } else if (state_ == State::AwaitEofAck) {
            // In AwaitEofAck a ZRINIT is the answer to ZEOF, which the receiver sends only once it
            // holds the whole file.
            delivered_ = true;
            Progress();
            SendFin(now);
        } else if (state_ == State::AwaitFin) {
            if (TryAgain()) {
                SendFin(now);
            } else {
                Close();
            }
        }
        break;
    case FrameType::ZRPOS:
        if (sending) {
            StartFrom(header.Position());
        }
        break;
    case FrameType::ZACK:
        // Only the acknowledgement of the segment's end counts; a ZACK for any other position is
        // stale.
        if (state_ == State::AwaitAck && header.Position() == position_) {
            Progress();
            ResumeData();
        }
        break;
    case FrameType::ZSKIP:
        if (sending) {
            // The queued data is dropped, and delivered_ stays false, so Close reports Skipped.
            out_.clear();
            SendFin(now);
        }
        break;
    case FrameType::ZNAK:
        if (!Retry("the receiver refused a header")) {
            break;
        }
        // In Streaming and AwaitAck a ZNAK only counts toward Retry.
        if (state_ == State::AwaitInit) {
            SendHex(Header::At(FrameType::ZRQINIT, 0));
        } else if (state_ == State::AwaitPosition) {
            OfferFile(now);
        } else if (state_ == State::AwaitEofAck) {
            SendEof(now);
        } else if (state_ == State::AwaitFin) {
            SendFin(now);
        }
        break;
    case FrameType::ZFIN:
        if (state_ == State::AwaitFin) {
            out_ += "OO";
            Close();
        } else if (offered) {
            Fail("the receiver ended the session early", false);
        }
        break;
    case FrameType::ZCRC:
        if (state_ == State::AwaitPosition) {
            // The answer is the CRC-32 of the whole body, whatever position the request carries.
            SendHex(Header::At(FrameType::ZCRC, Crc32(body_)));
        }
        break;
    case FrameType::ZCHALLENGE: {
        // The challenge's four bytes go back unchanged in a ZACK.
        Header answer = header;
        answer.type = FrameType::ZACK;
        SendHex(answer);
        break;
    }
    default:
        break;
    }
}

void Sender::OfferFile(Millis now) {
    encoder_.BinaryHeader(out_, Header::Flags(FrameType::ZFILE, kBinaryFile), crc32_);
    // Example: "a.bin" of 300 bytes gives "a.bin\0300\0", the form the receiver reads the name and
    // size from. ZCRCW asks for an answer before any data.
    std::string info = name_;
    info += '\0';
    info += std::to_string(body_.size());
    info += '\0';
    encoder_.Subpacket(out_, info, FrameEnd::ZCRCW, crc32_);
    state_ = State::AwaitPosition;
    Arm(now);
}

void Sender::StartFrom(std::uint32_t position) {
    if (position > body_.size()) {
        Fail("the receiver asked for data past the end of the file");
        return;
    }
    // Example: after a start at 4096, a ZRPOS for 4096 or 2048 counts as a retry, while 8192
    // counts as progress. The first ZRPOS is always progress.
    if (lastStart_ && position <= *lastStart_) {
        if (!Retry("the receiver keeps asking for the same data")) {
            return;
        }
    } else {
        Progress();
    }
    lastStart_ = position;
    // What is not on the line yet is not needed any more.
    out_.clear();
    position_ = position;
    ResumeData();
}

// A frame of data starts with ZDATA and its position.
void Sender::ResumeData() {
    sinceAck_ = 0;
    encoder_.BinaryHeader(out_, Header::At(FrameType::ZDATA, static_cast<std::uint32_t>(position_)),
                          crc32_);
    state_ = State::Streaming;
    // There is no deadline while streaming, since TakeOutput drives the data. A timeout starts
    // again only at the end of a segment or at ZEOF.
    deadline_ = Millis::max();
}

std::string Sender::TakeOutput(std::size_t limit, Millis now) {
    // out_ can end up above limit, because a whole subpacket is encoded at a time.
    while (state_ == State::Streaming && status() == Status::Running && out_.size() < limit) {
        EncodeNext(now);
    }
    return Session::TakeOutput(limit, now);
}

void Sender::EncodeNext(Millis now) {
    const std::size_t left = body_.size() - position_;
    // Example: 5000 bytes, segments of 2048 and subpackets of 1024 give 1024 bytes with ZCRCG,
    // 1024 with ZCRCW and a wait for ZACK 2048. The same follows up to 4096, then 904 bytes with
    // ZCRCE and ZEOF. An empty body gives one empty ZCRCE subpacket, then ZEOF.
    std::size_t length = std::min(options_.subpacketSize, left);
    if (segment_ != 0) {
        length = std::min(length, segment_ - sinceAck_);
    }
    const bool last = length == left;
    // The cap on length keeps sinceAck_ from passing segment_. When the last byte also ends a
    // segment, ZCRCE wins and no ZACK is awaited.
    const bool segmentEnds = segment_ != 0 && sinceAck_ + length == segment_;
    const FrameEnd end = last ? FrameEnd::ZCRCE : segmentEnds ? FrameEnd::ZCRCW : FrameEnd::ZCRCG;
    encoder_.Subpacket(out_, std::string_view(body_).substr(position_, length), end, crc32_);
    position_ += length;
    sinceAck_ += length;
    if (last) {
        SendEof(now);
    } else if (segmentEnds) {
        state_ = State::AwaitAck;
        Arm(now);
    }
}

void Sender::SendEof(Millis now) {
    encoder_.BinaryHeader(
        out_, Header::At(FrameType::ZEOF, static_cast<std::uint32_t>(body_.size())), crc32_);
    state_ = State::AwaitEofAck;
    Arm(now);
}

void Sender::SendFin(Millis now) {
    SendHex(Header::At(FrameType::ZFIN, 0));
    state_ = State::AwaitFin;
    Arm(now);
}

void Sender::Close() {
    Finish(delivered_ ? Status::Complete : Status::Skipped);
}

void Sender::Tick(Millis now) {
    if (now < Deadline()) {
        return;
    }
    switch (state_) {
    case State::AwaitInit:
        if (Retry("no answer from the receiver")) {
            SendHex(Header::At(FrameType::ZRQINIT, 0));
            Arm(now);
        }
        break;
    case State::AwaitPosition:
        if (Retry("the receiver did not take the file header")) {
            OfferFile(now);
        }
        break;
    case State::AwaitAck:
        // Go on from here; a receiver that missed the segment asks for it again.
        if (Retry("no acknowledgement from the receiver")) {
            // ResumeData goes on from position_, after the unanswered segment, with a new ZDATA
            // header.
            ResumeData();
        }
        break;
    case State::AwaitEofAck:
        if (Retry("the receiver did not confirm the end of the file")) {
            SendEof(now);
        }
        break;
    case State::AwaitFin:
        // The file is across; a receiver that no longer answers cannot change that.
        if (TryAgain()) {
            SendFin(now);
        } else {
            Close();
        }
        break;
    case State::Streaming:
        break;
    }
}

} // namespace kit::zmodem
