#pragma once

// The frames of ZMODEM on the line: headers (hex with CRC-16, binary with
// CRC-16 or CRC-32) and data subpackets, ZDLE-escaped. The readers take the
// bytes received so far and say whether they hold a whole frame (ok), need
// more bytes (incomplete) or cannot be one (bad); sizes are capped, so a
// reader never waits on more than a bounded number of bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit::zmodem {

inline constexpr char kPad = '*';    // ZPAD: a header starts with one or more
inline constexpr char kDle = '\x18'; // ZDLE, the escape; five in a row cancel

// Header types, numbered as on the line.
enum class FrameType : std::uint8_t {
    ZRQINIT = 0,
    ZRINIT = 1,
    ZSINIT = 2,
    ZACK = 3,
    ZFILE = 4,
    ZSKIP = 5,
    ZNAK = 6,
    ZABORT = 7,
    ZFIN = 8,
    ZRPOS = 9,
    ZDATA = 10,
    ZEOF = 11,
    ZFERR = 12,
    ZCRC = 13,
    ZCHALLENGE = 14,
    ZCOMPL = 15,
    ZCAN = 16,
    ZFREECNT = 17,
    ZCOMMAND = 18,
    ZSTDERR = 19,
};

// The receiver's capabilities in ZF0 of ZRINIT.
inline constexpr std::uint8_t kCanFullDuplex = 0x01;
inline constexpr std::uint8_t kCanOverlapIo = 0x02;
inline constexpr std::uint8_t kCanCrc32 = 0x20;
inline constexpr std::uint8_t kEscapeAllControls = 0x40;
// ZF0 of ZFILE: the file is binary, to be stored as it comes.
inline constexpr std::uint8_t kBinaryFile = 0x01;

struct Header {
    FrameType type = FrameType::ZRQINIT;
    // ZP0..ZP3: a file position, least significant byte first, or the flags
    // ZF3..ZF0 (so ZF0 is data[3]).
    std::array<std::uint8_t, 4> data{};

    static Header At(FrameType type, std::uint32_t position);
    static Header Flags(FrameType type, std::uint8_t zf0, std::uint8_t zf1 = 0);
    std::uint32_t Position() const;
    std::uint8_t Zf0() const { return data[3]; }

    bool operator==(const Header&) const = default;
};

enum class HeaderFormat { Hex, Binary16, Binary32 };

enum class ReadStatus { Ok, Incomplete, Bad };

struct HeaderRead {
    ReadStatus status = ReadStatus::Incomplete;
    std::size_t consumed = 0; // bytes the header took, when ok
    Header header;
    HeaderFormat format = HeaderFormat::Hex;
};

// A header at the start of `bytes`, which begins with ZPAD. A header that
// fails its CRC, an unknown format or a broken escape is bad.
HeaderRead ReadHeader(std::string_view bytes);

// How a data subpacket ends, and what follows it.
enum class FrameEnd : char {
    ZCRCE = 'h', // a header follows
    ZCRCG = 'i', // more data follows, nothing is acknowledged
    ZCRCQ = 'j', // more data follows; the receiver acknowledges with ZACK
    ZCRCW = 'k', // the receiver acknowledges with ZACK, then a header follows
};

// The largest subpacket this side reads (the protocol sends at most 1024).
inline constexpr std::size_t kMaxSubpacket = 8192;

struct SubpacketRead {
    ReadStatus status = ReadStatus::Incomplete;
    std::size_t consumed = 0;
    std::string data;
    FrameEnd end = FrameEnd::ZCRCE;
};

// A data subpacket at the start of `bytes`, checked with CRC-32 or CRC-16 as
// its header was. More than `maxLength` data bytes is bad.
SubpacketRead ReadSubpacket(std::string_view bytes, bool crc32,
                            std::size_t maxLength = kMaxSubpacket);

// Writes frames for the line. Always escaped: ZDLE, DLE, XON and XOFF (also
// with the high bit set), and CR after '@', which some lines eat or change;
// with `escapeAllControls` every control character as well.
class Encoder {
public:
    explicit Encoder(bool escapeAllControls = false) : escapeAllControls_(escapeAllControls) {}

    void SetEscapeAllControls(bool on) { escapeAllControls_ = on; }

    void HexHeader(std::string& out, const Header& header);
    void BinaryHeader(std::string& out, const Header& header, bool crc32);
    void Subpacket(std::string& out, std::string_view data, FrameEnd end, bool crc32);

private:
    void Put(std::string& out, std::uint8_t byte);
    void PutRaw(std::string& out, char byte);

    bool escapeAllControls_;
    std::uint8_t last_ = 0; // the last byte on the line, for the CR rule
};

// Ends a ZMODEM session on the far side at once: eight CAN, then eight
// backspaces that erase them on a terminal.
std::string CancelSequence();

} // namespace kit::zmodem
