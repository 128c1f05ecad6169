#pragma once

// The receiving side of ZMODEM, for one file a run. It announces itself with
// ZRINIT (full duplex, overlapped I/O, CRC-32), takes the first file the
// sender offers (ZFILE), gathers its data, asks for the data again from its
// own position (ZRPOS) after a damaged or missing subpacket or a silence,
// and closes with ZFIN and the sender's "OO". Further files are declined
// (ZSKIP). The body stays in memory; the caller stores it once the session
// is complete, so a failed transfer leaves nothing behind.

#include "cordivo/zmodem/session.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kit::zmodem {

struct ReceiverOptions {
    Limits limits;
    // A larger file is declined or, when it grows past this, cancelled.
    std::size_t maxFileSize = std::size_t{64} << 20;
    // How long to wait for the sender's "OO" after the closing ZFIN.
    Millis closingWait{2000};
    // Asks the sender to escape every control character.
    bool escapeAllControls = false;
};

// What ZFILE said about the file: its name (bytes as sent, only for
// reporting) and its size when given.
struct AnnouncedFile {
    std::string name;
    std::optional<std::uint64_t> size;
};

class Receiver : public Session {
public:
    // Starts the session at `now`: ZRINIT is the first output.
    Receiver(ReceiverOptions options, Millis now);

    void Receive(std::string_view bytes, Millis now) override;
    void Tick(Millis now) override;

    const AnnouncedFile& announced() const { return announced_; }
    // The file's bytes: whole once status() is Complete.
    const std::string& body() const { return body_; }

private:
    enum class State {
        AwaitFile,    // ZRINIT sent
        ReadInit,     // ZSINIT's subpacket follows
        ReadFileInfo, // ZFILE's subpacket follows
        AwaitData,    // ZRPOS sent or a frame ended: ZDATA or ZEOF comes
        ReadData,     // data subpackets
        AwaitFin,     // the file is whole, ZRINIT sent
        AwaitOO,      // ZFIN answered
    };

    void Process(Millis now);
    void OnHeader(const Header& header, Millis now);
    void OnSubpacket(const SubpacketRead& read, Millis now);
    void OnBadSubpacket(Millis now);
    void SendInit(Millis now);
    void RequestPosition(Millis now, const char* what);

    ReceiverOptions options_;
    State state_ = State::AwaitFile;
    std::size_t read_ = 0;    // bytes at the start of input_ already read
    bool crc32_ = false;      // the subpackets' check, as their header's
    bool recovering_ = false; // ZRPOS sent after damage; stale frames are ignored
    bool fileTaken_ = false;  // a ZFILE was answered with ZRPOS
    int closingOs_ = 0;       // 'O's in a row while awaiting "OO"
    AnnouncedFile announced_;
    std::string declined_; // why the offered file was declined
    std::string body_;
};

} // namespace kit::zmodem
