/*
 * Reads and writes ZMODEM headers and data subpackets. ReadHeader skips the pad run, checks DLE
 * and the format letter, and decodes a hex header or a DLE-escaped binary one, verifying its CRC.
 * ReadSubpacket collects unescaped data up to a frame end and checks a CRC over the data plus the
 * end character. When input runs short, ReadHeader reports Incomplete and ReadSubpacket returns
 * without setting status or consumed, so reading can restart from the same start with more bytes.
 * Encoder writes the matching forms and remembers the last byte written for Put's CR rule.
 */
#include "cordivo/zmodem/frames.h"

#include "cordivo/zmodem/crc.h"

namespace kit::zmodem {
namespace {

constexpr char kHexFormat = 'B';
constexpr char kBinary16Format = 'A';
constexpr char kBinary32Format = 'C';
constexpr char kRubout0 = 'l'; // ZRUB0: 0x7F
constexpr char kRubout1 = 'm'; // ZRUB1: 0xFF
// Padding before a header; a longer run is noise, not a header.
constexpr std::size_t kMaxPads = 16;

// DecodeNext's special results lie outside 0..255: the two negatives, and a frame end returned as
// 0x100 plus its character (256..511), so a frame end can never be mistaken for a data byte.
constexpr int kNeedMore = -1;
constexpr int kBadEscape = -2;
constexpr int kFrameEndFlag = 0x100;

bool IsFlowControl(std::uint8_t byte) {
    // The high bit is ignored, so 0x91 and 0x93 count as flow control too.
    const std::uint8_t low = byte & 0x7F;
    return low == 0x11 || low == 0x13; // XON, XOFF: the line's, never the data's
}

// The next data byte from `in` at `i` (advanced past it), undoing ZDLE
// escapes and skipping flow control: 0..255, a frame end (kFrameEndFlag plus
// its character), kNeedMore or kBadEscape.
int DecodeNext(std::string_view in, std::size_t& i) {
    for (;;) {
        if (i >= in.size()) {
            return kNeedMore;
        }
        const auto byte = static_cast<std::uint8_t>(in[i]);
        if (IsFlowControl(byte)) {
            ++i;
            continue;
        }
        if (byte != static_cast<std::uint8_t>(kDle)) {
            ++i;
            return byte;
        }
        std::size_t j = i + 1;
        // Flow-control bytes may also sit between DLE and the byte it escapes; they are skipped.
        while (j < in.size() && IsFlowControl(static_cast<std::uint8_t>(in[j]))) {
            ++j;
        }
        // A DLE at the very end is left unconsumed, with i still on it, so the next read sees the
        // whole escape.
        if (j >= in.size()) {
            return kNeedMore;
        }
        const auto escaped = static_cast<std::uint8_t>(in[j]);
        i = j + 1;
        switch (escaped) {
        case static_cast<std::uint8_t>(FrameEnd::ZCRCE):
        case static_cast<std::uint8_t>(FrameEnd::ZCRCG):
        case static_cast<std::uint8_t>(FrameEnd::ZCRCQ):
        case static_cast<std::uint8_t>(FrameEnd::ZCRCW):
            return kFrameEndFlag | escaped;
        case static_cast<std::uint8_t>(kRubout0):
            return 0x7F;
        case static_cast<std::uint8_t>(kRubout1):
            return 0xFF;
        default:
            // Any other escape is accepted only when bit 6 is set and bit 5 is clear. Flipping bit
            // 6 then gives 0x00..0x1F or 0x80..0x9F; for example, 0x51 becomes 0x11.
            if ((escaped & 0x60) == 0x40) {
                return escaped ^ 0x40;
            }
            return kBadEscape;
        }
    }
}

HeaderRead Status(ReadStatus status) {
    HeaderRead read;
    read.status = status;
    return read;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Type, four data bytes and the check bytes of a header, as read.
HeaderRead Finish(std::string_view raw, std::size_t consumed, HeaderFormat format) {
    HeaderRead read;
    // raw holds the type and four data bytes (five in all) followed by the check bytes: two for
    // CRC-16, four for CRC-32, so raw[7] and raw[8] are read only for Binary32.
    const std::string_view body = raw.substr(0, 5);
    bool good = false;
    if (format == HeaderFormat::Binary32) {
        // The CRC-32 arrives least significant byte first, while the CRC-16 below arrives most
        // significant byte first.
        const std::uint32_t sent =
            static_cast<std::uint8_t>(raw[5]) | static_cast<std::uint8_t>(raw[6]) << 8 |
            static_cast<std::uint8_t>(raw[7]) << 16 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(raw[8])) << 24;
        good = Crc32(body) == sent;
    } else {
        const auto sent = static_cast<std::uint16_t>(static_cast<std::uint8_t>(raw[5]) << 8 |
                                                     static_cast<std::uint8_t>(raw[6]));
        good = Crc16(body) == sent;
    }
    if (!good) {
        // On a failed check only the status is set: no consumed count, format or header.
        read.status = ReadStatus::Bad;
        return read;
    }
    read.status = ReadStatus::Ok;
    read.consumed = consumed;
    read.format = format;
    read.header.type = static_cast<FrameType>(raw[0]);
    for (std::size_t k = 0; k < 4; ++k) {
        read.header.data[k] = static_cast<std::uint8_t>(raw[1 + k]);
    }
    return read;
}

HeaderRead ReadHexHeader(std::string_view bytes, std::size_t i) {
    std::string raw;
    // Seven bytes come from fourteen hex digits: the type, four data bytes and the two CRC-16
    // bytes.
    for (int k = 0; k < 7; ++k, i += 2) {
        if (i + 2 > bytes.size()) {
            // A byte that is not a hex digit shows a bad header before the end.
            for (std::size_t j = i; j < bytes.size(); ++j) {
                if (HexValue(bytes[j]) < 0) {
                    return Status(ReadStatus::Bad);
                }
            }
            return Status(ReadStatus::Incomplete);
        }
        const int high = HexValue(bytes[i]);
        const int low = HexValue(bytes[i + 1]);
        if (high < 0 || low < 0) {
            return Status(ReadStatus::Bad);
        }
        raw += static_cast<char>(high << 4 | low);
    }
    // The CR and LF that end the line go with the header when they are there.
    if (i < bytes.size() && (bytes[i] & 0x7F) == '\r') {
        ++i;
        if (i < bytes.size() && (bytes[i] & 0x7F) == '\n') {
            ++i;
        }
    }
    return Finish(raw, i, HeaderFormat::Hex);
}

HeaderRead ReadBinaryHeader(std::string_view bytes, std::size_t i, HeaderFormat format) {
    // Nine decoded bytes are needed for CRC-32 (5 + 4) and seven for CRC-16 (5 + 2).
    const std::size_t length = format == HeaderFormat::Binary32 ? 9 : 7;
    std::string raw;
    while (raw.size() < length) {
        const int next = DecodeNext(bytes, i);
        if (next == kNeedMore) {
            return Status(ReadStatus::Incomplete);
        }
        // A frame end or a bad escape inside a header makes the read Bad.
        if (next < 0 || next > 0xFF) {
            return Status(ReadStatus::Bad);
        }
        raw += static_cast<char>(next);
    }
    return Finish(raw, i, format);
}

} // namespace

Header Header::At(FrameType type, std::uint32_t position) {
    Header header;
    header.type = type;
    for (std::size_t k = 0; k < 4; ++k) {
        // The position is stored little-endian in data[0..3]: 0x12345678 gives 78 56 34 12.
        header.data[k] = static_cast<std::uint8_t>(position >> (8 * k));
    }
    return header;
}

Header Header::Flags(FrameType type, std::uint8_t zf0, std::uint8_t zf1) {
    Header header;
    header.type = type;
    // Flags are numbered from the far end, ZF0 in data[3] and ZF1 in data[2]; data[0] and data[1]
    // keep whatever Header starts with.
    header.data[3] = zf0;
    header.data[2] = zf1;
    return header;
}

std::uint32_t Header::Position() const {
    return static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
           static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

HeaderRead ReadHeader(std::string_view bytes) {
    std::size_t i = 0;
    // At most kMaxPads pads are accepted and the seventeenth makes the read Bad; no pad at all is
    // Bad too.
    while (i < bytes.size() && bytes[i] == kPad) {
        if (++i > kMaxPads) {
            return Status(ReadStatus::Bad);
        }
    }
    if (i == 0) {
        return Status(ReadStatus::Bad);
    }
    // With fewer than two bytes after the pads the read is Incomplete, unless the one byte there
    // is already something other than DLE.
    if (i + 2 > bytes.size()) {
        return Status(i < bytes.size() && bytes[i] != kDle ? ReadStatus::Bad
                                                           : ReadStatus::Incomplete);
    }
    if (bytes[i] != kDle) {
        return Status(ReadStatus::Bad);
    }
    switch (bytes[i + 1]) {
    case kHexFormat:
        return ReadHexHeader(bytes, i + 2);
    case kBinary16Format:
        return ReadBinaryHeader(bytes, i + 2, HeaderFormat::Binary16);
    case kBinary32Format:
        return ReadBinaryHeader(bytes, i + 2, HeaderFormat::Binary32);
    default:
        return Status(ReadStatus::Bad);
    }
}

SubpacketRead ReadSubpacket(std::string_view bytes, bool crc32, std::size_t maxLength) {
    SubpacketRead read;
    std::size_t i = 0;
    int next = 0;
    for (;;) {
        // Most bytes stand for themselves: they are copied a run at a time.
        std::size_t plain = i;
        // The run stops at DLE and at flow control, both of which DecodeNext handles.
        while (plain < bytes.size() && bytes[plain] != kDle &&
               !IsFlowControl(static_cast<std::uint8_t>(bytes[plain]))) {
            ++plain;
        }
        // The length limit is checked before the run is appended, so data never grows past
        // maxLength.
        if (read.data.size() + (plain - i) > maxLength) {
            read.status = ReadStatus::Bad;
            return read;
        }
        read.data.append(bytes.substr(i, plain - i));
        i = plain;
        next = DecodeNext(bytes, i);
        if (next == kNeedMore) {
            return read;
        }
        // A data byte arriving when data already holds maxLength bytes is Bad, but a frame end at
        // exactly maxLength is still accepted.
        if (next == kBadEscape || (next <= 0xFF && read.data.size() >= maxLength)) {
            read.status = ReadStatus::Bad;
            return read;
        }
        if (next > 0xFF) {
            break;
        }
        read.data += static_cast<char>(next);
    }
    // next holds 0x100 plus the end character, so its low byte is the end.
    read.end = static_cast<FrameEnd>(next & 0xFF);
    const std::size_t checkLength = crc32 ? 4 : 2;
    std::string check;
    while (check.size() < checkLength) {
        const int byte = DecodeNext(bytes, i);
        // If input runs out inside the check bytes, read.end is already set but no status is set
        // here.
        if (byte == kNeedMore) {
            return read;
        }
        if (byte < 0 || byte > 0xFF) {
            read.status = ReadStatus::Bad;
            return read;
        }
        check += static_cast<char>(byte);
    }
    const char end = static_cast<char>(read.end);
    bool good = false;
    if (crc32) {
        // The CRC covers the data and then the end character, using Crc32's running form; the
        // CRC-32 is read little-endian, the CRC-16 big-endian.
        const std::uint32_t computed = Crc32(std::string_view(&end, 1), Crc32(read.data));
        std::uint32_t sent = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            sent |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(check[k])) << (8 * k);
        }
        good = computed == sent;
    } else {
        const std::uint16_t computed = Crc16(std::string_view(&end, 1), Crc16(read.data));
        good = computed ==
               (static_cast<std::uint8_t>(check[0]) << 8 | static_cast<std::uint8_t>(check[1]));
    }
    read.status = good ? ReadStatus::Ok : ReadStatus::Bad;
    read.consumed = i;
    // Data is cleared on a failed check so that no unverified body is handed back.
    if (!good) {
        read.data.clear();
    }
    return read;
}

// Every byte written, escaped or not, passes through here, so last_ always holds the final byte of
// out, which is the byte Put's CR rule looks at.
void Encoder::PutRaw(std::string& out, char byte) {
    out += byte;
    last_ = static_cast<std::uint8_t>(byte);
}

void Encoder::Put(std::string& out, std::uint8_t byte) {
    bool escape = false;
    switch (byte & 0x7F) {
    case 0x10: // DLE
    case 0x11: // XON
    case 0x13: // XOFF
    case 0x18: // ZDLE
        escape = true;
        break;
    case '\r':
        // A CR is escaped after '@' (high bit ignored) in every mode; otherwise only when all
        // controls are escaped.
        escape = escapeAllControls_ || (last_ & 0x7F) == '@';
        break;
    default:
        // (byte & 0x60) == 0 selects 0x00..0x1F and 0x80..0x9F.
        escape = escapeAllControls_ && (byte & 0x60) == 0;
        break;
    }
    if (escape) {
        PutRaw(out, kDle);
        // The escaped form flips bit 6, which DecodeNext undoes: 0x11 goes out as DLE followed by
        // 0x51.
        PutRaw(out, static_cast<char>(byte ^ 0x40));
    } else {
        PutRaw(out, static_cast<char>(byte));
    }
}

void Encoder::HexHeader(std::string& out, const Header& header) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string raw(1, static_cast<char>(header.type));
    for (const std::uint8_t byte : header.data) {
        raw += static_cast<char>(byte);
    }
    // A hex header carries a CRC-16 over the type and data, high byte first, as a Binary16 header
    // does.
    const std::uint16_t crc = Crc16(raw);
    raw += static_cast<char>(crc >> 8);
    raw += static_cast<char>(crc & 0xFF);
    // Hex headers are written raw: two pads, DLE and the format letter, then two lowercase hex
    // digits per byte.
    for (const char c : {kPad, kPad, kDle, kHexFormat}) {
        PutRaw(out, c);
    }
    for (const char c : raw) {
        PutRaw(out, kDigits[static_cast<std::uint8_t>(c) >> 4]);
        PutRaw(out, kDigits[static_cast<std::uint8_t>(c) & 0x0F]);
    }
    PutRaw(out, '\r');
    PutRaw(out, '\x8a');
    // XON restarts a line that an earlier XOFF stopped; not after the two
    // headers that end an exchange.
    if (header.type != FrameType::ZACK && header.type != FrameType::ZFIN) {
        PutRaw(out, '\x11');
    }
}

void Encoder::BinaryHeader(std::string& out, const Header& header, bool crc32) {
    PutRaw(out, kPad);
    // A binary header has one pad where a hex header has two.
    PutRaw(out, kDle);
    PutRaw(out, crc32 ? kBinary32Format : kBinary16Format);
    std::string raw(1, static_cast<char>(header.type));
    for (const std::uint8_t byte : header.data) {
        raw += static_cast<char>(byte);
    }
    // Type, data and check bytes all go through Put, so any of them may be escaped.
    for (const char c : raw) {
        Put(out, static_cast<std::uint8_t>(c));
    }
    if (crc32) {
        const std::uint32_t crc = Crc32(raw);
        for (std::size_t k = 0; k < 4; ++k) {
            Put(out, static_cast<std::uint8_t>(crc >> (8 * k)));
        }
    } else {
        const std::uint16_t crc = Crc16(raw);
        Put(out, static_cast<std::uint8_t>(crc >> 8));
        Put(out, static_cast<std::uint8_t>(crc & 0xFF));
    }
}

void Encoder::Subpacket(std::string& out, std::string_view data, FrameEnd end, bool crc32) {
    // The reserve allows roughly one escape per four bytes plus room for the end and check bytes;
    // needing more only costs a reallocation.
    out.reserve(out.size() + data.size() + data.size() / 4 + 16);
    for (const char c : data) {
        Put(out, static_cast<std::uint8_t>(c));
    }
    const char endChar = static_cast<char>(end);
    // The frame end is written raw after DLE, because escaping it through Put would turn it into
    // data.
    PutRaw(out, kDle);
    PutRaw(out, endChar);
    if (crc32) {
        // The CRC covers the data and then the end character, in the same order ReadSubpacket
        // checks.
        const std::uint32_t crc = Crc32(std::string_view(&endChar, 1), Crc32(data));
        for (std::size_t k = 0; k < 4; ++k) {
            Put(out, static_cast<std::uint8_t>(crc >> (8 * k)));
        }
    } else {
        const std::uint16_t crc = Crc16(std::string_view(&endChar, 1), Crc16(data));
        Put(out, static_cast<std::uint8_t>(crc >> 8));
        Put(out, static_cast<std::uint8_t>(crc & 0xFF));
    }
    // After a subpacket that waits for an answer, XON as after a hex header.
    if (end == FrameEnd::ZCRCW) {
        PutRaw(out, '\x11');
    }
}

std::string CancelSequence() {
    return std::string(8, kDle) + std::string(8, '\b');
}

} // namespace kit::zmodem
