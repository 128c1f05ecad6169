/*
 * Builds the serial frames Cordivo writes, assembles received frames byte by byte, and reads their
 * fields into HandsetMessage records. BuildSerialFrame fills a space-padded buffer at fixed
 * offsets, then cuts it just after the check byte. FrameAssembler hunts for STX and collects bytes
 * through ETX. It then tests the BCC, the length field and, through AcceptedSerialCode, the
 * command code. ReadSerialMessage reads the fields from the frame the assembler returns.
 */
#include "cordivo/link/serial_frame.h"

#include <algorithm>
#include <cstdio>

namespace kit {
namespace {

constexpr std::size_t kBuildBufferSize = 512;
constexpr std::size_t kNameField = 64;
// The largest number that fits in twelve decimal digits, the width of an announce's size field.
constexpr std::uint64_t kLargestAnnouncedSize = 999'999'999'999ULL;

std::string Digits4(std::size_t value) {
    char text[8];
    // Only the last four digits are kept, so 113 gives "0113" and 10000 gives "0000".
    std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(value % 10000));
    return text;
}

// Reads a number the way the handset's fields are read: leading spaces, then
// decimal digits up to the first other byte.
std::uint32_t ReadDecimal(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') {
        ++i;
    }
    std::uint32_t value = 0;
    // " 42x" gives 42, and a field with no digits gives 0, which is also what an absent field
    // reads as.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint32_t>(field[i] - '0');
    }
    return value;
}

std::string_view Field(std::string_view body, std::size_t offset, std::size_t length) {
    // An offset at or past the end gives an empty view instead of throwing, and substr shortens a
    // field that the frame cuts off.
    if (offset >= body.size()) {
        return {};
    }
    return body.substr(offset, length);
}

// A 64-byte name field: up to its first zero byte; a field padded with spaces
// instead loses its trailing spaces.
std::string NameField(std::string_view field) {
    const auto nul = field.find('\0');
    if (nul != std::string_view::npos) {
        return std::string(field.substr(0, nul));
    }
    // An all-space field gives an empty name.
    const auto last = field.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(field.substr(0, last + 1));
}

// The frame's check byte (BCC): the exclusive OR of its bytes from STX
// through ETX. Cordivo appends it to the frames it builds and compares it with
// the byte after the ETX of each frame it receives.
unsigned char FrameCheckByte(std::string_view stxThroughEtx) {
    unsigned char bcc = 0;
    for (const char byte : stxThroughEtx) {
        bcc ^= static_cast<unsigned char>(byte);
    }
    return bcc;
}

// Only replies and the handset's Logout are here, so frames carrying LineLost or a command that
// Cordivo sends are dropped.
constexpr std::array<Command, 9> kAcceptedCodes = {
    Command::LoginReply,  Command::Logout,          Command::LogoutReply,
    Command::HealthReply, Command::MelodyListReply, Command::FetchReady,
    Command::FetchDone,   Command::AnnounceReady,   Command::AnnounceDone,
};

} // namespace

std::string BuildSerialFrame(const LinkCommand& command) {
    // Every byte that is not written stays a space, including the three after STX, the four after
    // the data length and the unused part of each field.
    std::string frame(kBuildBufferSize, ' ');
    const auto put = [&frame](std::size_t offset, std::string_view text) {
        frame.replace(offset, text.size(), text);
    };
    std::string dataLength;
    // ETX follows the data, which starts at offset 32: Login writes four data bytes, so ETX sits
    // at 36.
    std::size_t etx = 36;
    switch (command.code) {
    case Command::Login:
        dataLength = "0004";
        put(32, "0030");
        break;
    case Command::Logout:
        dataLength = "0004";
        put(32, "0001");
        break;
    case Command::LogoutReply:
        dataLength = "0008"; // the handset expects this length with four data bytes
        put(32, "0001");
        break;
    case Command::Health:
        dataLength = "0000";
        etx = 32;
        break;
    case Command::MelodyList:
        dataLength = "0128";
        put(32, "melody");
        etx = 160;
        break;
    case Command::Fetch:
    case Command::Announce: {
        const bool announce = command.code == Command::Announce;
        dataLength = announce ? "0080" : "0068";
        put(32, "0001");
        // The name and its zero byte must stay inside the 64-byte field.
        const std::string_view name = std::string_view(command.fileName).substr(0, kNameField - 1);
        put(36, name);
        // A 70-byte name is cut to 63 bytes so that its zero byte lands at offset 99, the last
        // byte of the field; the bytes after the zero stay spaces.
        frame[36 + name.size()] = '\0';
        etx = 100;
        if (announce) {
            // Without a size, or with one longer than twelve digits, the twelve size bytes at
            // offsets 100 to 111 stay spaces.
            if (command.size && *command.size <= kLargestAnnouncedSize) {
                char size[16];
                std::snprintf(size, sizeof size, "%012llu",
                              static_cast<unsigned long long>(*command.size));
                put(100, size);
            }
            etx = 112;
        }
        break;
    }
    default:
        // Any other code builds no frame and gives an empty string.
        return {};
    }
    put(8, "USB_");
    put(12, "0000");
    put(16, "0000");
    char codeText[8];
    // %04X writes the code's hexadecimal digits, so 0x0301 becomes "0301".
    std::snprintf(codeText, sizeof codeText, "%04X", static_cast<unsigned>(command.code));
    put(20, codeText);
    put(24, dataLength);
    frame[0] = static_cast<char>(kStx);
    frame[etx] = static_cast<char>(kEtx);
    // The frame length is one more than ETX's offset: 37 for Login.
    put(4, Digits4(etx + 1));
    // The BCC is computed after the length is written because it covers the length bytes.
    frame[etx + 1] = static_cast<char>(FrameCheckByte(std::string_view(frame).substr(0, etx + 1)));
    // A Login frame ends here at 38 bytes.
    frame.resize(etx + 2);
    return frame;
}

// The byte that follows ETX is taken as the BCC and ends the frame whatever the checks find.
std::optional<std::string> FrameAssembler::Feed(unsigned char byte) {
    switch (state_) {
    case State::Hunting:
        if (byte == kStx) {
            buffer_[0] = byte;
            count_ = 1;
            state_ = State::Collecting;
        }
        return std::nullopt;
    case State::Collecting:
        // count_ is at most 639 before this write, since reaching 640 returns to Hunting. An STX
        // met while collecting is stored like any other byte.
        buffer_[count_++] = byte;
        if (count_ >= kFrameBufferSize) {
            state_ = State::Hunting; // no ETX within 639 bytes
        } else if (byte == kEtx) {
            state_ = State::Bcc;
        }
        return std::nullopt;
    case State::Bcc:
        break;
    }
    state_ = State::Hunting;
    const std::string_view frame(reinterpret_cast<const char*>(buffer_.data()), count_);
    // The BCC covers the stored bytes only, not itself. The length field must equal count_: a
    // frame whose ETX sits at offset 52 needs "0053".
    if (FrameCheckByte(frame) != byte || ReadDecimal(Field(frame, 4, 4)) != count_ ||
        !AcceptedSerialCode(frame)) {
        return std::nullopt;
    }
    // Cutting a frame longer than 512 bytes also drops its ETX, which ReadSerialMessage allows
    // for.
    return std::string(frame.substr(0, kReceivedFrameLimit));
}

std::optional<Command> AcceptedSerialCode(std::string_view frame) {
    // A frame shorter than 24 bytes has no full code and is refused.
    const std::string_view code = Field(frame, 20, 4);
    if (code.size() != 4) {
        return std::nullopt;
    }
    for (const Command accepted : kAcceptedCodes) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(accepted));
        if (code == text) {
            return accepted;
        }
    }
    return std::nullopt;
}

std::optional<HandsetMessage> ReadSerialMessage(std::string_view frame) {
    const auto code = AcceptedSerialCode(frame);
    if (!code) {
        return std::nullopt;
    }
    // Fields end where the ETX is.
    const std::string_view body = !frame.empty() && static_cast<unsigned char>(frame.back()) == kEtx
                                      ? frame.substr(0, frame.size() - 1)
                                      : frame;
    HandsetMessage message;
    message.code = *code;
    // Only the exact text "0001" counts as success. Anything else, an absent field included, is a
    // failure, and its error is read at offset 36.
    message.ok = Field(body, 32, 4) == "0001";
    if (!message.ok) {
        message.error = ReadDecimal(Field(body, 36, 4));
    }
    switch (*code) {
    case Command::LoginReply:
        // Up to 12 bytes from offset 40, fewer when the frame ends sooner.
        message.identifier = std::string(Field(body, 40, 12));
        break;
    case Command::Logout:
        // The same four bytes that set ok are read here as the reason.
        message.reason = ReadDecimal(Field(body, 32, 4));
        break;
    case Command::MelodyListReply: {
        // The count is capped at kMelodyEntries. Names then follow at offset 44 in 64-byte fields,
        // so the third name starts at 172.
        const std::size_t announced =
            std::min<std::size_t>(ReadDecimal(Field(body, 40, 4)), kMelodyEntries);
        for (std::size_t i = 0; i < announced; ++i) {
            // A name field that the frame cuts short is still read up to the frame's end.
            const std::string_view name = Field(body, 44 + kNameField * i, kNameField);
            if (name.empty()) {
                break; // the frame ends before this name
            }
            message.melodyNames.push_back(NameField(name));
        }
        break;
    }
    default:
        break;
    }
    return message;
}

} // namespace kit
