/*
 * Builds and parses the fixed-layout datagrams exchanged with the handset. Each datagram starts
 * with the text WLAN, two fixed words at offsets 4 and 6, the command word at 12 and the payload
 * length at 14. Every word and long is big-endian, and payload fields begin at offset 16.
 * EncodeLanCommand fills a zeroed Buffer field by field and cuts it to header plus payload length.
 * DecodeLanDatagram copies the input into a zeroed array, checks the header and reads the fields
 * of that command.
 */
#include "cordivo/link/lan_datagram.h"

#include "cordivo/link/dotted_ipv4.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kit {
namespace {

constexpr std::uint16_t kWordA = 4;
constexpr std::uint16_t kWordB = 0x0100;

class Buffer {
public:
    // Starting all zero means that any byte no field writes, including offsets 8 to 11 and the
    // tail of a short text, goes out as zero.
    Buffer() { bytes_.fill(0); }

    void Word(std::size_t offset, std::uint16_t value) {
        bytes_[offset] = static_cast<char>(value >> 8);
        bytes_[offset + 1] = static_cast<char>(value & 0xFF);
    }
    // The high word goes first: Long(16, 100) writes 00 00 00 64.
    void Long(std::size_t offset, std::uint32_t value) {
        Word(offset, static_cast<std::uint16_t>(value >> 16));
        Word(offset + 2, static_cast<std::uint16_t>(value & 0xFFFF));
    }
    void Byte(std::size_t offset, std::uint8_t value) { bytes_[offset] = static_cast<char>(value); }
    void Text(std::size_t offset, std::string_view text, std::size_t field) {
        // At most field bytes are copied: a longer text is cut, and a text of exactly field bytes
        // has no zero after it.
        std::copy_n(text.begin(), std::min(text.size(), field), bytes_.begin() + offset);
    }
    std::string Datagram(Command command, std::uint16_t payloadLength) {
        Text(0, "WLAN", 4);
        Word(4, kWordA);
        Word(6, kWordB);
        Word(12, static_cast<std::uint16_t>(command));
        Word(14, payloadLength);
        // Only header plus payloadLength bytes are returned, so anything written past that length
        // is not sent.
        return std::string(bytes_.data(), kLanHeaderSize + payloadLength);
    }

private:
    std::array<char, kLanDatagramMax> bytes_{};
};

std::uint16_t ReadWord(const std::array<unsigned char, kLanDatagramMax>& bytes,
                       std::size_t offset) {
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

std::uint32_t ReadLong(const std::array<unsigned char, kLanDatagramMax>& bytes,
                       std::size_t offset) {
    return (static_cast<std::uint32_t>(ReadWord(bytes, offset)) << 16) |
           ReadWord(bytes, offset + 2);
}

// A zero-padded text field up to its first zero byte.
std::string ReadText(const std::array<unsigned char, kLanDatagramMax>& bytes, std::size_t offset,
                     std::size_t field) {
    const auto* begin = bytes.data() + offset;
    // A field with no zero byte is taken whole.
    const auto* end = std::find(begin, begin + field, 0);
    return std::string(begin, end);
}

} // namespace

std::string EncodeLanCommand(const LinkCommand& command, const LanLoginFields& login) {
    Buffer buffer;
    switch (command.code) {
    case Command::Login: {
        buffer.Long(16, 100);
        // No server (an empty text) sends zeros.
        const auto server =
            ParseDottedIpv4(login.serverAddress).value_or(std::array<std::uint8_t, 4>{});
        for (std::size_t i = 0; i < server.size(); ++i) {
            buffer.Byte(20 + i, server[i]);
        }
        buffer.Text(24, login.userName, 40);
        buffer.Text(64, login.password, 40);
        buffer.Text(104, login.imagePath, 128);
        return buffer.Datagram(command.code, 216);
    }
    case Command::Logout:
        buffer.Long(16, 1);
        return buffer.Datagram(command.code, 4);
    case Command::LogoutReply:
        buffer.Word(16, 1);
        return buffer.Datagram(command.code, 4);
    case Command::Health:
        return buffer.Datagram(command.code, 1);
    case Command::MelodyList:
        buffer.Text(16, "melody", 128);
        return buffer.Datagram(command.code, 128);
    case Command::Fetch:
        // The handset reads this word in little-endian order.
        buffer.Byte(16, 0x01);
        buffer.Text(20, command.fileName, 64);
        return buffer.Datagram(command.code, 68);
    case Command::Announce: {
        buffer.Byte(16, 0x01);
        buffer.Text(20, command.fileName, 64);
        char size[32];
        // The size goes out as twelve zero-padded decimal digits, so 1234 becomes 000000001234; a
        // missing size sends twelve zeros.
        std::snprintf(size, sizeof size, "%012llu",
                      static_cast<unsigned long long>(command.size.value_or(0)));
        buffer.Text(84, size, 12);
        return buffer.Datagram(command.code, 80);
    }
    default:
        // A command with no layout here encodes to an empty string.
        return {};
    }
}

std::size_t LanMelodyCount(std::uint16_t field) {
    // A count from 1 to 5 that arrives in the high byte is read from there, so 0x0300 gives 3. Any
    // other value is taken as it is but capped at kMelodyEntries.
    if ((field & 0x00FF) == 0 && field >= 0x0100 && field <= 0x0500) {
        return field >> 8;
    }
    return std::min<std::size_t>(field, kMelodyEntries);
}

std::optional<HandsetMessage> DecodeLanDatagram(std::string_view datagram) {
    std::array<unsigned char, kLanDatagramMax> bytes{};
    // The zeroed copy makes fields beyond a short datagram's end read as zero rather than past the
    // input.
    std::copy_n(datagram.begin(), std::min(datagram.size(), bytes.size()), bytes.begin());
    // Only the magic and the word at 6 are compared; the word at 4 and the payload length are not.
    if (datagram.size() < kLanHeaderSize || datagram.substr(0, 4) != "WLAN" ||
        ReadWord(bytes, 6) != kWordB) {
        return std::nullopt;
    }
    HandsetMessage message;
    message.code = static_cast<Command>(ReadWord(bytes, 12));
    // Result replies share one layout: ok is true only when the word at 16 is exactly 1, and the
    // error word follows at 18.
    const auto readResult = [&] {
        message.ok = ReadWord(bytes, 16) == 1;
        message.error = ReadWord(bytes, 18);
    };
    switch (message.code) {
    case Command::LoginReply:
        readResult();
        // The identifier is the 12-byte text field at 20, up to its first zero.
        message.identifier = ReadText(bytes, 20, 12);
        return message;
    case Command::Logout:
        message.reason = ReadLong(bytes, 16);
        return message;
    case Command::LogoutReply:
    case Command::FetchReady:
    case Command::FetchDone:
    case Command::AnnounceReady:
    case Command::AnnounceDone:
        readResult();
        return message;
    case Command::HealthReply:
        return message;
    case Command::MelodyListReply: {
        readResult();
        const std::size_t count = LanMelodyCount(ReadWord(bytes, 20));
        for (std::size_t i = 0; i < count; ++i) {
            // Names are 64-byte fields packed from offset 24, so name i starts at 24 + 64 * i.
            message.melodyNames.push_back(ReadText(bytes, 24 + 64 * i, 64));
        }
        return message;
    }
    default:
        return std::nullopt; // no link state takes it
    }
}

} // namespace kit
