/*
 * Tests the ZMODEM framing: standard CRC check values, exact hex header bytes, and round trips of
 * headers and subpackets in each format, with and without escapeAll. ExpectSafeForTheLine checks
 * that encoded bytes never carry flow-control or other line-sensitive values bare. Every shorter
 * prefix must read as Incomplete. Flipping any checked bit must never read back as the original.
 * Foreign escapes and interleaved XON/XOFF must be handled by the readers.
 */
#include "cordivo/zmodem/crc.h"
#include "cordivo/zmodem/frames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kit::zmodem {
namespace {

// All 256 byte values in order, 0 to 255.
std::string EveryByte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

TEST(ZmodemFrames, ChecksAreTheStandardCrcs) {
    EXPECT_EQ(Crc16("123456789"), 0x31C3);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    // Passing the CRC of "12345" as the start continues the sum, so it equals the single-pass
    // value.
    EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u);
}

// Hex headers as receivers and senders of the protocol put them on the line.
TEST(ZmodemFrames, HexHeadersByteForByte) {
    struct Case {
        Header header;
        std::string line;
    };
    const std::vector<Case> cases = {
        {Header::Flags(FrameType::ZRINIT, 0x23), "**\x18"
                                                 "B0100000023be50\r\x8a\x11"},
        {Header::At(FrameType::ZRQINIT, 0), "**\x18"
                                            "B00000000000000\r\x8a\x11"},
        {Header::At(FrameType::ZFIN, 0), "**\x18"
                                         "B0800000000022d\r\x8a"},
    };
    for (const Case& c : cases) {
        Encoder encoder;
        std::string out;
        encoder.HexHeader(out, c.header);
        EXPECT_EQ(out, c.line);
        // The exact bytes must also read back as the same header, in hex format.
        const HeaderRead read = ReadHeader(out);
        ASSERT_EQ(read.status, ReadStatus::Ok);
        EXPECT_EQ(read.header, c.header);
        EXPECT_EQ(read.format, HeaderFormat::Hex);
    }
}

// Binary32 selects the 32-bit CRC. Binary16 and Hex take their own paths.
std::string Encode(const Header& header, HeaderFormat format, bool escapeAll) {
    Encoder encoder(escapeAll);
    std::string out;
    if (format == HeaderFormat::Hex) {
        encoder.HexHeader(out, header);
    } else {
        encoder.BinaryHeader(out, header, format == HeaderFormat::Binary32);
    }
    return out;
}

// Bytes a line may eat or change never go on it bare.
void ExpectSafeForTheLine(const std::string& line, bool escapeAll) {
    // A 0x18 must have a following byte. The byte after kDle is an escaped value and is skipped.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(line[i]);
        const bool afterDle = i > 0 && line[i - 1] == kDle;
        if (byte == 0x18) {
            ASSERT_LT(i + 1, line.size());
            continue;
        }
        if (afterDle) {
            continue;
        }
        const std::uint8_t low = byte & 0x7F;
        // The XON that ends a ZCRCW subpacket is the line's own.
        const bool closingXon = low == 0x11 && i + 1 == line.size();
        EXPECT_TRUE(low != 0x10 && low != 0x13 && (low != 0x11 || closingXon)) << "at " << i;
        // A CR directly after '@', high bit ignored, is never allowed.
        if (low == '\r' && i > 0) {
            EXPECT_NE(line[i - 1] & 0x7F, '@') << "at " << i;
        }
        if (escapeAll && !closingXon) {
            // With escapeAll, no byte in 0x00–0x1F or 0x80–0x9F appears bare.
            EXPECT_NE(byte & 0x60, 0) << "control byte " << int(byte) << " at " << i;
        }
    }
}

TEST(ZmodemFrames, HeadersReadBackInEveryFormat) {
    const std::vector<Header> headers = {
        Header::At(FrameType::ZDATA, 0x18111318),
        Header::At(FrameType::ZRPOS, 0x0D40900D),
        Header::At(FrameType::ZEOF, 0xFFFFFFFF),
        Header::Flags(FrameType::ZFILE, kBinaryFile),
    };
    for (const HeaderFormat format :
         {HeaderFormat::Hex, HeaderFormat::Binary16, HeaderFormat::Binary32}) {
        for (const bool escapeAll : {false, true}) {
            for (const Header& header : headers) {
                SCOPED_TRACE(static_cast<int>(format));
                const std::string line = Encode(header, format, escapeAll);
                if (format != HeaderFormat::Hex) {
                    // Skips the three-byte start, which holds a ZDLE by design.
                    ExpectSafeForTheLine(line.substr(3), escapeAll);
                }
                // Trailing bytes must not be consumed.
                const HeaderRead read = ReadHeader(line + "rest");
                ASSERT_EQ(read.status, ReadStatus::Ok);
                EXPECT_EQ(read.header, header);
                EXPECT_EQ(read.format, format);
                // A hex line's closing XON is left unconsumed: 1 if present, else 0.
                const std::size_t trailer = format == HeaderFormat::Hex && line.back() == '\x11';
                EXPECT_EQ(read.consumed, line.size() - trailer);
                // Every shorter piece waits for more.
                for (std::size_t n = 1;
                     n + trailer + (format == HeaderFormat::Hex ? 2 : 0) < line.size(); ++n) {
                    ASSERT_EQ(ReadHeader(line.substr(0, n)).status, ReadStatus::Incomplete) << n;
                }
            }
        }
    }
}

TEST(ZmodemFrames, DamagedOrForeignHeadersAreBad) {
    const std::string binary =
        Encode(Header::At(FrameType::ZDATA, 1234), HeaderFormat::Binary32, false);
    const std::string hex = Encode(Header::At(FrameType::ZRPOS, 1234), HeaderFormat::Hex, false);
    for (const std::string& line : {binary, hex}) {
        // The hex line's last three bytes, CR, LF and XON, are outside the check and are not
        // flipped.
        const std::size_t end = line == hex ? line.size() - 3 : line.size();
        for (std::size_t i = 0; i < end; ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                std::string damaged = line;
                damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
                const HeaderRead read = ReadHeader(damaged);
                // A flip may still read as Ok. It must never give the original position with the
                // original length.
                EXPECT_FALSE(read.status == ReadStatus::Ok &&
                             read.header == Header::At(read.header.type, 1234) &&
                             read.consumed == end)
                    << "byte " << i << " bit " << bit;
            }
        }
    }
    const std::vector<std::string> bad = {
        "x",
        "*\x18Z", // unknown format
        std::string(17, '*') + "\x18"
                               "B", // padding that never ends
        "**\x18"
        "B01g0000023be50", // not a hex digit
        "*\x18"
        "A\x18\x20", // no such escape
        "*\x18"
        "A\x04\x18k", // a frame end inside a header
    };
    for (const std::string& line : bad) {
        EXPECT_EQ(ReadHeader(line).status, ReadStatus::Bad) << line;
    }
    // XON and XOFF inside a binary header belong to the line, not the header.
    std::string withFlowControl;
    for (const char c : binary) {
        withFlowControl += c;
        // XON and high-bit XOFF are inserted after each byte past the first three, except after
        // '*' or kDle.
        if (c != '*' && c != kDle && withFlowControl.size() > 3) {
            withFlowControl += "\x11\x93";
        }
    }
    const HeaderRead read = ReadHeader(withFlowControl);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.header.Position(), 1234u);
}

TEST(ZmodemFrames, SubpacketsCarryEveryByteWithEveryEnding) {
    // The '@' and CR pairs, with and without high bits, exercise the '@'-CR escaping.
    const std::string data = EveryByte() + "@\r@\x8d\xc0\r" + EveryByte();
    for (const bool crc32 : {false, true}) {
        for (const bool escapeAll : {false, true}) {
            for (const FrameEnd end :
                 {FrameEnd::ZCRCE, FrameEnd::ZCRCG, FrameEnd::ZCRCQ, FrameEnd::ZCRCW}) {
                Encoder encoder(escapeAll);
                std::string line;
                encoder.Subpacket(line, data, end, crc32);
                ExpectSafeForTheLine(line, escapeAll);
                const SubpacketRead read = ReadSubpacket(line, crc32);
                ASSERT_EQ(read.status, ReadStatus::Ok);
                EXPECT_EQ(read.data, data);
                EXPECT_EQ(read.end, end);
                // A ZCRCW subpacket's trailing XON is left unconsumed.
                EXPECT_EQ(read.consumed, line.size() - (end == FrameEnd::ZCRCW ? 1 : 0));
                for (const std::size_t n : {std::size_t{0}, line.size() / 2, read.consumed - 1}) {
                    EXPECT_EQ(ReadSubpacket(line.substr(0, n), crc32).status,
                              ReadStatus::Incomplete);
                }
            }
        }
    }
    // An empty subpacket, and the rubout escapes another sender may use.
    Encoder encoder;
    std::string empty;
    encoder.Subpacket(empty, "", FrameEnd::ZCRCE, true);
    EXPECT_EQ(ReadSubpacket(empty, true).status, ReadStatus::Ok);
    std::string rubouts = std::string(1, kDle) + "l" + kDle + "m";
    std::string plain;
    encoder.Subpacket(plain, "\x7f\xff", FrameEnd::ZCRCE, false);
    // Keeps the encoder's end and CRC and replaces the data bytes with the ZDLE 'l' and ZDLE 'm'
    // escapes. The CRC over the data still holds, so the read returns 0x7f and 0xff.
    rubouts += plain.substr(2);
    const SubpacketRead read = ReadSubpacket(rubouts, false);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.data, "\x7f\xff");
}

TEST(ZmodemFrames, DamagedOrOversizedSubpacketsAreBad) {
    const std::string data = EveryByte();
    for (const bool crc32 : {false, true}) {
        Encoder encoder;
        std::string line;
        encoder.Subpacket(line, data, FrameEnd::ZCRCG, crc32);
        // Every seventh byte, every bit.
        for (std::size_t i = 0; i < line.size(); i += 7) {
            for (int bit = 0; bit < 8; ++bit) {
                std::string damaged = line;
                damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
                const SubpacketRead read = ReadSubpacket(damaged, crc32);
                EXPECT_FALSE(read.status == ReadStatus::Ok && read.data == data)
                    << "byte " << i << " bit " << bit;
            }
        }
        // A cap one byte below the data size is Bad; exactly the data size is Ok.
        EXPECT_EQ(ReadSubpacket(line, crc32, data.size() - 1).status, ReadStatus::Bad);
        EXPECT_EQ(ReadSubpacket(line, crc32, data.size()).status, ReadStatus::Ok);
        // A stream that never ends its subpacket is bad once past the cap.
        EXPECT_EQ(ReadSubpacket(std::string(kMaxSubpacket + 1, 'a'), crc32).status,
                  ReadStatus::Bad);
    }
}

} // namespace
} // namespace kit::zmodem
