/*
 * Runs the receiving side as a state machine fed by Receive and Tick. Receive takes bytes into the
 * shared input, and Process reads from it: headers through NextHeader in the waiting states, data
 * subpackets through ReadSubpacket in the read states. Each one goes to OnHeader, OnSubpacket or
 * OnBadSubpacket. The file grows in body_, and every ZRPOS names body_.size(), so asking for data
 * again never loses bytes already kept. Tick acts only once the deadline has passed: it resends
 * ZRINIT or ZRPOS through Retry, and ends the session as complete when the closing exchange goes
 * quiet.
 */
#include "cordivo/zmodem/receiver.h"

#include <algorithm>
#include <utility>

namespace kit::zmodem {
namespace {

// "name\0size ..." of ZFILE: the size is the first decimal field after the name.
AnnouncedFile ReadFileInfo(const std::string& info) {
    AnnouncedFile file;
    // Without a NUL the whole string is the name and no size is given. With one, the digits right
    // after it form the size, so "a.bin\0300 0" gives 300, and a field that starts with a
    // non-digit gives none.
    const std::size_t end = info.find('\0');
    file.name = info.substr(0, end);
    if (end == std::string::npos) {
        return file;
    }
    std::uint64_t size = 0;
    std::size_t digits = 0;
    for (std::size_t i = end + 1; i < info.size() && info[i] >= '0' && info[i] <= '9'; ++i) {
        // Eighteen digits stay below 10^18, so the sum cannot overflow 64 bits.
        if (++digits > 18) {
            return file; // larger than any file this side takes; as if not given
        }
        size = size * 10 + static_cast<std::uint64_t>(info[i] - '0');
    }
    if (digits > 0) {
        file.size = size;
    }
    return file;
}

} // namespace

Receiver::Receiver(ReceiverOptions options, Millis now)
    : Session(options.limits), options_(options) {
    SendInit(now);
}

void Receiver::SendInit(Millis now) {
    std::uint8_t flags = kCanFullDuplex | kCanOverlapIo | kCanCrc32;
    if (options_.escapeAllControls) {
        flags |= kEscapeAllControls;
    }
    SendHex(Header::Flags(FrameType::ZRINIT, flags));
    Arm(now);
}

void Receiver::Receive(std::string_view bytes, Millis now) {
    if (status() != Status::Running) {
        return;
    }
    // closingOs_ carries over between calls, so an "O" ending one input and an "O" starting the
    // next still finish the session, and any other byte resets the count. Until then the bytes are
    // also read as headers, so a repeated ZFIN still gets its answer.
    if (state_ == State::AwaitOO) {
        for (const char c : bytes) {
            closingOs_ = c == 'O' ? closingOs_ + 1 : 0;
            if (closingOs_ == 2) {
                Finish(Status::Complete);
                return;
            }
        }
    }
    Take(bytes);
    Process(now);
}

void Receiver::Process(Millis now) {
    while (status() == Status::Running) {
        if (Cancelled()) {
            Fail("cancelled by the sender", false);
            return;
        }
        if (state_ == State::ReadInit || state_ == State::ReadFileInfo ||
            state_ == State::ReadData) {
            // Subpackets are read from read_ on without cutting input_, so several in one input
            // cost a single erase. An incomplete one cuts off what was read and waits for more
            // bytes.
            const SubpacketRead read =
                ReadSubpacket(std::string_view(input_).substr(read_), crc32_);
            if (read.status == ReadStatus::Incomplete) {
                input_.erase(0, std::exchange(read_, 0));
                return;
            }
            // Taken bytes are cut off once this input is done, not one subpacket at a time.
            read_ += std::max<std::size_t>(read.consumed, 1);
            // A bad read that consumed nothing still moves read_ on by one byte, so the loop never
            // reads the same bytes again.
            if (read.status == ReadStatus::Bad) {
                OnBadSubpacket(now);
            } else {
                OnSubpacket(read, now);
            }
            continue;
        }
        // read_ counts bytes at the start of input_ that were already read as subpackets, so they
        // are cut off before a header is looked for.
        input_.erase(0, std::exchange(read_, 0));
        const auto read = NextHeader();
        if (!read) {
            return;
        }
        // The subpackets after this header are checked the same way: CRC-32 only after a Binary32
        // header, CRC-16 after a hex or Binary16 one.
        crc32_ = read->format == HeaderFormat::Binary32;
        OnHeader(read->header, now);
    }
}

void Receiver::OnHeader(const Header& header, Millis now) {
    switch (header.type) {
    case FrameType::ZABORT:
    case FrameType::ZFERR:
    case FrameType::ZCAN:
        Fail("the sender aborted", false);
        return;
    default:
        break;
    }
    // Example: with 2048 bytes kept, ZDATA at 2048 continues the file, while ZDATA at 3072 means
    // bytes went missing and brings ZRPOS 2048.
    const bool atPosition = header.Position() == body_.size();
    switch (state_) {
    case State::AwaitFile:
        if (header.type == FrameType::ZRQINIT) {
            SendInit(now);
        } else if (header.type == FrameType::ZSINIT) {
            state_ = State::ReadInit;
        } else if (header.type == FrameType::ZFILE) {
            state_ = State::ReadFileInfo;
        } else if (header.type == FrameType::ZFIN) {
            SendHex(Header::At(FrameType::ZFIN, 0));
            // declined_ is set only when a file was skipped for its size, so the failure says why
            // no file came.
            Fail(declined_.empty() ? "the sender sent no file" : declined_, false);
        }
        break;
    case State::AwaitData:
        if (header.type == FrameType::ZDATA || header.type == FrameType::ZEOF) {
            if (!atPosition) {
                // Stale frames of the stream before ZRPOS are passed over;
                // otherwise data went missing without a damaged frame.
                if (!recovering_) {
                    RequestPosition(now, "data out of place");
                }
            } else if (header.type == FrameType::ZDATA) {
                state_ = State::ReadData;
                recovering_ = false;
                Arm(now);
            } else {
                // ZEOF at the position means the file is whole. The ZRINIT that follows lets the
                // sender close, or offer another file, which is then skipped.
                Progress();
                state_ = State::AwaitFin;
                SendInit(now);
            }
        } else if (header.type == FrameType::ZFILE) {
            state_ = State::ReadFileInfo; // our ZRPOS was lost
        } else if (header.type == FrameType::ZFIN) {
            Fail("the sender ended before the end of the file", false);
        }
        break;
    case State::AwaitFin:
        if (header.type == FrameType::ZFIN) {
            SendHex(Header::At(FrameType::ZFIN, 0));
            state_ = State::AwaitOO;
            // The wait for "OO" is set directly to closingWait from now, and Tick ends the session
            // as complete once it passes.
            deadline_ = now + options_.closingWait;
        } else if (header.type == FrameType::ZEOF && atPosition) {
            SendInit(now); // our ZRINIT was lost
        } else if (header.type == FrameType::ZFILE) {
            SendHex(Header::At(FrameType::ZSKIP, 0)); // one file a run
            Arm(now);
        }
        break;
    case State::AwaitOO:
        if (header.type == FrameType::ZFIN) {
            SendHex(Header::At(FrameType::ZFIN, 0)); // our ZFIN was lost
        }
        break;
    // Process reads only subpackets in these states, so no header arrives here.
    case State::ReadInit:
    case State::ReadFileInfo:
    case State::ReadData:
        break;
    }
}

void Receiver::OnSubpacket(const SubpacketRead& read, Millis now) {
    switch (state_) {
    case State::ReadInit:
        // The sender's attention string is of no use here: this side never
        // needs to interrupt it.
        SendHex(Header::At(FrameType::ZACK, 0));
        state_ = State::AwaitFile;
        Arm(now);
        break;
    case State::ReadFileInfo:
        announced_ = ReadFileInfo(read.data);
        // The size check comes before reserve, so no more than maxFileSize is ever reserved.
        if (announced_.size && *announced_.size > options_.maxFileSize) {
            declined_ =
                "the file is larger than " + std::to_string(options_.maxFileSize) + " bytes";
            SendHex(Header::At(FrameType::ZSKIP, 0));
            state_ = State::AwaitFile;
            Arm(now);
            break;
        }
        if (announced_.size) {
            body_.reserve(static_cast<std::size_t>(*announced_.size));
        }
        Progress();
        fileTaken_ = true;
        // ZRPOS names the bytes already kept. That is 0 for a new file, or more when ZFILE comes
        // again after a lost ZRPOS, so the data resumes from there.
        SendHex(Header::At(FrameType::ZRPOS, static_cast<std::uint32_t>(body_.size())));
        state_ = State::AwaitData;
        recovering_ = false;
        Arm(now);
        break;
    case State::ReadData:
        // A file whose size was not given, or was given wrongly, is capped here as it grows.
        if (body_.size() + read.data.size() > options_.maxFileSize) {
            Fail("the file is larger than " + std::to_string(options_.maxFileSize) + " bytes");
            return;
        }
        body_ += read.data;
        Progress();
        Arm(now);
        // Example: with 1024 bytes kept, a 1024-byte subpacket ending in ZCRCW gives ZACK 2048 and
        // a wait for the next header. A ZCRCG subpacket stays in ReadData and gets no answer.
        if (read.end == FrameEnd::ZCRCQ || read.end == FrameEnd::ZCRCW) {
            SendHex(Header::At(FrameType::ZACK, static_cast<std::uint32_t>(body_.size())));
        }
        if (read.end == FrameEnd::ZCRCE || read.end == FrameEnd::ZCRCW) {
            state_ = State::AwaitData;
        }
        break;
    default:
        break;
    }
}

void Receiver::OnBadSubpacket(Millis now) {
    // A damaged repeat of ZFILE does not undo the file already taken.
    if (state_ == State::ReadData || (state_ == State::ReadFileInfo && fileTaken_)) {
        RequestPosition(now, "damaged data");
        return;
    }
    // A damaged ZFILE or ZSINIT: the sender sends its header again.
    if (Retry("damaged file header")) {
        // Going back to AwaitFile lets the header the sender sends again be read as at first.
        SendHex(Header::At(FrameType::ZNAK, 0));
        state_ = State::AwaitFile;
        Arm(now);
    }
}

void Receiver::RequestPosition(Millis now, const char* what) {
    if (!Retry(what)) {
        return;
    }
    SendHex(Header::At(FrameType::ZRPOS, static_cast<std::uint32_t>(body_.size())));
    state_ = State::AwaitData;
    // While recovering_ is set, OnHeader passes over ZDATA and ZEOF at other positions until one
    // matches, instead of asking again for each one.
    recovering_ = true;
    Arm(now);
}

void Receiver::Tick(Millis now) {
    if (now < Deadline()) {
        return;
    }
    switch (state_) {
    case State::AwaitFile:
    case State::ReadInit:
    case State::ReadFileInfo:
        // The input is dropped so that a frame cut short by the silence does not sit in front of
        // what the sender sends next.
        input_.clear();
        read_ = 0;
        if (Retry("no file from the sender")) {
            state_ = State::AwaitFile;
            SendInit(now);
        }
        break;
    case State::AwaitData:
    case State::ReadData:
        input_.clear();
        read_ = 0;
        RequestPosition(now, "no data from the sender");
        break;
    case State::AwaitFin:
        // The file is whole; a sender that no longer answers cannot change that.
        if (TryAgain()) {
            SendInit(now);
        } else {
            Finish(Status::Complete);
        }
        break;
    case State::AwaitOO:
        // No "OO" came within closingWait; the file and the ZFIN exchange are already done, so the
        // session still completes.
        Finish(Status::Complete);
        break;
    }
}

} // namespace kit::zmodem
