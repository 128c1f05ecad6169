// The LAN datagrams byte for byte: the request layouts the handset reads and
// the conversion of its replies, including the fields it sends in
// little-endian order.

#include "cordivo/link/lan_datagram.h"

#include <gtest/gtest.h>
#include <string>

namespace kit {
namespace {

// Header "WLAN", 4, 0x0100, 0, 0, command, payload length.
std::string Header(std::uint16_t command, std::uint16_t length) {
    // The length must be given because the literal holds NUL bytes, which would end a text built
    // from a plain char pointer.
    std::string header("WLAN\x00\x04\x01\x00\x00\x00\x00\x00", 12);
    // Command and length are written high byte first: 0x0301 gives bytes 03 01.
    header += static_cast<char>(command >> 8);
    header += static_cast<char>(command & 0xFF);
    header += static_cast<char>(length >> 8);
    header += static_cast<char>(length & 0xFF);
    return header;
}

std::string Zeros(std::size_t count) {
    return std::string(count, '\0');
}

std::string Padded(std::string text, std::size_t field) {
    // Fills with NUL bytes up to the field width, or cuts longer text with no terminator.
    text.resize(field, '\0');
    return text;
}

// Server address, user, password and path, in that order.
const LanLoginFields kLogin{"192.168.1.200", "installer", "secret", "/ipcl"};

struct EncodeCase {
    const char* name;
    LinkCommand command;
    LanLoginFields login;
    std::string expected;
};

TEST(LanDatagramTest, RequestsAreLaidOutByteForByte) {
    // 44 characters, so that the 40-byte password field is shown to be cut and filled with no
    // terminator.
    const std::string fortyFour(44, 'p');
    const std::string longName(70, 'n');
    const EncodeCase cases[] = {
        {"login",
         {Command::Login, {}, {}},
         kLogin,
         Header(0x0301, 216) + std::string("\x00\x00\x00\x64", 4) + "\xC0\xA8\x01\xC8" +
             Padded("installer", 40) + Padded("secret", 40) + Padded("/ipcl", 128)},
        {"login: password of 44 cut to 40 without terminator, no server",
         {Command::Login, {}, {}},
         {"", "u", fortyFour, ""},
         Header(0x0301, 216) + std::string("\x00\x00\x00\x64", 4) + Zeros(4) + Padded("u", 40) +
             std::string(40, 'p') + Zeros(128)},
        {"login: leading zeros in the server address are decimal",
         {Command::Login, {}, {}},
         {"0192.168.001.010", "u", "p", ""},
         Header(0x0301, 216) + std::string("\x00\x00\x00\x64", 4) + "\xC0\xA8\x01\x0A" +
             Padded("u", 40) + Padded("p", 40) + Zeros(128)},
        {"logout",
         {Command::Logout, {}, {}},
         kLogin,
         Header(0x0303, 4) + std::string("\x00\x00\x00\x01", 4)},
        {"logout reply: big-endian 1 then 0",
         {Command::LogoutReply, {}, {}},
         kLogin,
         Header(0x0304, 4) + std::string("\x00\x01\x00\x00", 4)},
        {"health", {Command::Health, {}, {}}, kLogin, Header(0x0305, 1) + Zeros(1)},
        {"melody list",
         {Command::MelodyList, {}, {}},
         kLogin,
         Header(0x0309, 128) + Padded("melody", 128)},
        {"fetch: first word little-endian 1",
         {Command::Fetch, "dat_wireless_X.ini", {}},
         kLogin,
         Header(0x0311, 68) + std::string("\x01\x00\x00\x00", 4) +
             Padded("dat_wireless_X.ini", 64)},
        {"fetch: name cut at 64",
         {Command::Fetch, longName, {}},
         kLogin,
         Header(0x0311, 68) + std::string("\x01\x00\x00\x00", 4) + std::string(64, 'n')},
        {"announce with its size in twelve digits",
         {Command::Announce, "v2.ipc", 123456},
         kLogin,
         Header(0x0316, 80) + std::string("\x01\x00\x00\x00", 4) + Padded("v2.ipc", 64) +
             "000000123456"},
        {"announce of a missing file",
         {Command::Announce, "a", std::nullopt},
         kLogin,
         Header(0x0316, 80) + std::string("\x01\x00\x00\x00", 4) + Padded("a", 64) +
             "000000000000"},
        {"a handset-only command is never sent", {Command::FetchDone, {}, {}}, kLogin, ""},
    };
    for (const auto& c : cases) {
        // The whole datagram is compared; a command that only the handset sends encodes to an
        // empty text.
        EXPECT_EQ(EncodeLanCommand(c.command, c.login), c.expected) << c.name;
    }
}

std::string Reply(std::uint16_t command, std::string payload) {
    // The header's length field is taken from the payload actually appended.
    return Header(command, static_cast<std::uint16_t>(payload.size())) + payload;
}

std::string Names(std::initializer_list<const char*> names) {
    std::string field;
    for (const char* name : names) {
        // Each melody name occupies a 64-byte NUL-padded field.
        field += Padded(name, 64);
    }
    return field;
}

// Unlike the fake link's Reply, keeps the error even when ok is true.
HandsetMessage Message(Command code, bool ok, std::uint32_t error) {
    HandsetMessage message;
    message.code = code;
    message.ok = ok;
    message.error = error;
    return message;
}

struct DecodeCase {
    const char* name;
    std::string datagram;
    std::optional<HandsetMessage> expected;
};

TEST(LanDatagramTest, RepliesAreConverted) {
    HandsetMessage login = Message(Command::LoginReply, true, 0);
    login.identifier = "0123456789AB";
    HandsetMessage logout = Message(Command::Logout, false, 0);
    logout.reason = 0x01020304;
    HandsetMessage three = Message(Command::MelodyListReply, true, 0);
    three.melodyNames = {"a.mld", "b.mld", "c.mld"};
    HandsetMessage capped = Message(Command::MelodyListReply, true, 0);
    capped.melodyNames = {"1", "2", "3", "4", "5"};
    HandsetMessage two = Message(Command::MelodyListReply, true, 0);
    two.melodyNames = {"x", "y"};
    // A FetchDone datagram that succeeds, whose header is then changed.
    std::string secondWordOther = Reply(0x0313, std::string("\x00\x01\x00\x00", 4));
    // Byte 5 belongs to the header field after the magic; changing it must not matter.
    secondWordOther[5] = 9; // the second header word is not examined

    // The status word reads as success when its second byte is 1, and its last two bytes give the
    // error (00 02 12 34 gives a refusal with 0x1234). A handset logout instead takes the whole
    // word big-endian as its reason. The melody count is capped at five names, and a count such as
    // 0x0300 yields three.
    const DecodeCase cases[] = {
        {"login reply", Reply(0x0302, std::string("\x00\x01\x00\x00", 4) + "0123456789AB"), login},
        {"login refused with its code",
         Reply(0x0302, std::string("\x00\x02\x12\x34", 4) + Zeros(12)),
         Message(Command::LoginReply, false, 0x1234)},
        {"handset logout with its reason", Reply(0x0303, std::string("\x01\x02\x03\x04", 4)),
         logout},
        {"fetch ready", Reply(0x0312, std::string("\x00\x01\x00\x00", 4)),
         Message(Command::FetchReady, true, 0)},
        {"send refused", Reply(0x0318, std::string("\x00\x00\xFF\x42", 4)),
         Message(Command::AnnounceDone, false, 0xFF42)},
        {"health reply with any payload", Reply(0x0306, "xyz"),
         Message(Command::HealthReply, false, 0)},
        {"count 0x0300 is three",
         Reply(0x0310, std::string("\x00\x01\x00\x00\x03\x00\x00\x00", 8) +
                           Names({"a.mld", "b.mld", "c.mld", "d.mld"})),
         three},
        {"count 7 is five",
         Reply(0x0310, std::string("\x00\x01\x00\x00\x00\x07\x00\x00", 8) +
                           Names({"1", "2", "3", "4", "5", "6", "7"})),
         capped},
        {"count 0x0600 is five",
         Reply(0x0310, std::string("\x00\x01\x00\x00\x06\x00\x00\x00", 8) +
                           Names({"1", "2", "3", "4", "5", "6"})),
         capped},
        {"big-endian count 2",
         Reply(0x0310, std::string("\x00\x01\x00\x00\x00\x02\x00\x00", 8) + Names({"x", "y"})),
         two},
        {"second header word ignored", secondWordOther, Message(Command::FetchDone, true, 0)},
        {"short reply reads zeros", Header(0x0317, 4), Message(Command::AnnounceReady, false, 0)},
        {"wrong magic", "WLAX" + Reply(0x0313, "\x00\x01").substr(4), std::nullopt},
        {"wrong third word",
         [] {
             std::string d = Reply(0x0313, std::string("\x00\x01\x00\x00", 4));
             // Byte 7 turns the third header field from 0x0100 into 0x0101, and the datagram is
             // then refused.
             d[7] = 1;
             return d;
         }(),
         std::nullopt},
        {"shorter than a header", std::string("WLAN\x00\x04\x01\x00", 8), std::nullopt},
        {"a request of another PC", Reply(0x0301, Zeros(216)), std::nullopt},
        {"a search reply of another device", Reply(0x0202, Zeros(212)), std::nullopt},
        {"line lost never comes from the LAN", Reply(0x0319, Zeros(4)), std::nullopt},
    };
    for (const auto& c : cases) {
        // Rejected datagrams decode to nullopt: a bad magic or third field, fewer bytes than a
        // header, a request a PC sends, another device's reply, or a line-lost code.
        EXPECT_EQ(DecodeLanDatagram(c.datagram), c.expected) << c.name;
    }
}

} // namespace
} // namespace kit
