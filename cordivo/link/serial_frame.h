#pragma once

// The text frames of the serial link. Every command travels as
//   STX, 3 spaces, frame length (4 digits), "USB_", "0000", "0000",
//   command code (4 digits), data length (4 digits), 4 spaces, data, ETX, BCC
// where the frame length counts STX through ETX and the BCC is the exclusive
// OR of those bytes.

#include "cordivo/link/link_types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

inline constexpr unsigned char kStx = 0x02;
inline constexpr unsigned char kEtx = 0x03;
// A frame holds at most 639 bytes from STX through ETX; the BCC follows.
inline constexpr std::size_t kFrameBufferSize = 640;
// The part of a received frame that is handed to the link thread.
inline constexpr std::size_t kReceivedFrameLimit = 512;

// The bytes Cordivo writes for a command, from STX through BCC.
std::string BuildSerialFrame(const LinkCommand& command);

// Cuts frames out of the byte stream of the line.
class FrameAssembler {
public:
    // Feeds one byte. Returns a frame (STX through ETX, at most its first 512
    // bytes) when this byte completes a valid frame whose code the handset may
    // send; corrupt frames and other codes are dropped silently.
    std::optional<std::string> Feed(unsigned char byte);
    // Drops a partly assembled frame and hunts for the next STX.
    void Reset() { state_ = State::Hunting; }

private:
    enum class State { Hunting, Collecting, Bcc };
    State state_ = State::Hunting;
    std::array<unsigned char, kFrameBufferSize> buffer_{};
    std::size_t count_ = 0;
};

// The command code of a received frame, when it is one the handset may send
// over the line ("0319" never is).
std::optional<Command> AcceptedSerialCode(std::string_view frame);

// Reads the fields of a received frame (STX through ETX). Fields that lie
// beyond the frame's end count as absent. nullopt when the code is not one
// the handset may send.
std::optional<HandsetMessage> ReadSerialMessage(std::string_view frame);

} // namespace kit
