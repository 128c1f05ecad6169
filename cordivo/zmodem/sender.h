#pragma once

// The sending side of ZMODEM, for one file. It asks the receiver to announce
// itself (ZRQINIT), offers the file by name and size (ZFILE), streams the
// data from the position the receiver asks for (ZRPOS) in subpackets that
// need no answer, or in acknowledged segments when the receiver cannot take
// a stream, goes back to any position the receiver asks for again, and
// closes with ZEOF, ZFIN and "OO".

#include "cordivo/zmodem/session.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kit::zmodem {

struct SenderOptions {
    Limits limits;
    // Data bytes per subpacket (the protocol's largest is 1024).
    std::size_t subpacketSize = 1024;
    // Escapes every control character, whatever the receiver asks.
    bool escapeAllControls = false;
};

class Sender : public Session {
public:
    // `name` is the file name as it goes on the line; `body` the whole file.
    // Starts the session at `now`: "rz\r" and ZRQINIT are the first output.
    Sender(std::string name, std::string body, SenderOptions options, Millis now);

    void Receive(std::string_view bytes, Millis now) override;
    void Tick(Millis now) override;
    // While data is due, encodes subpackets until `limit` bytes are ready.
    std::string TakeOutput(std::size_t limit, Millis now) override;

private:
    enum class State {
        AwaitInit,     // ZRQINIT sent
        AwaitPosition, // ZFILE sent
        Streaming,     // data subpackets are due
        AwaitAck,      // a segment ended with ZCRCW
        AwaitEofAck,   // ZEOF sent
        AwaitFin,      // ZFIN sent
    };

    void OnHeader(const Header& header, Millis now);
    void OfferFile(Millis now);
    void StartFrom(std::uint32_t position);
    void ResumeData();
    void EncodeNext(Millis now);
    void SendEof(Millis now);
    void SendFin(Millis now);
    void Close();

    std::string name_;
    std::string body_;
    SenderOptions options_;
    State state_ = State::AwaitInit;
    bool crc32_ = false;
    std::size_t segment_ = 0; // bytes between acknowledgements; 0 streams
    std::size_t position_ = 0;
    std::size_t sinceAck_ = 0;
    std::optional<std::uint32_t> lastStart_; // the last position asked for
    bool delivered_ = false;
};

} // namespace kit::zmodem
