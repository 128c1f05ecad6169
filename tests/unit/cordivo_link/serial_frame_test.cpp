/*
 * Tests the serial framing in both directions. BuildSerialFrame is checked byte for byte for each
 * command. FrameAssembler is fed the line one byte at a time and must keep good frames, drop
 * damaged or foreign ones, cap the length and forget a partial frame on Reset. ReadSerialMessage
 * is checked for the fields it takes from handset replies. Expected frames come from Bcc and
 * HandsetFrame, which always write a correct length and check byte, so each case changes only the
 * one thing it tests.
 */
#include "cordivo/link/serial_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kit {
namespace {

using ::testing::ElementsAre;

// XOR of every byte. For example "\x02\x03" gives 0x01, which is the check byte used by the "too
// short for a code" case below.
std::string Bcc(std::string_view frame) {
    unsigned char bcc = 0;
    for (const char c : frame) {
        bcc ^= static_cast<unsigned char>(c);
    }
    return std::string(1, static_cast<char>(bcc));
}

// A frame as the handset sends it: header, "data" from offset 28, ETX, BCC.
// `lengthField` overrides the frame length when given.
std::string HandsetFrame(std::string_view code, std::string_view data,
                         std::string lengthField = {}) {
    // The header is 20 bytes: STX, three spaces, a four-digit length placeholder at offset 4, then
    // a 12-byte tail. The code therefore starts at 20, and the four zeros after it put the data at
    // 28.
    std::string frame = "\x02   0000USB_00000000";
    frame += code;
    frame += "0000";
    frame += data;
    frame += '\x03';
    char length[8];
    // The length counts everything up to and including ETX but not the BCC. For data "    0001":
    // 28 + 8 + 1 = 37, written "0037".
    std::snprintf(length, sizeof length, "%04zu", frame.size());
    frame.replace(4, 4, lengthField.empty() ? std::string(length) : lengthField);
    // The BCC is computed after the length is written, so it covers the final length field.
    return frame + Bcc(frame);
}

// Feeds the bytes one at a time, the way the line delivers them, and keeps every frame that Feed
// hands back.
std::vector<std::string> FeedAll(FrameAssembler& assembler, std::string_view bytes) {
    std::vector<std::string> frames;
    for (const char c : bytes) {
        if (auto frame = assembler.Feed(static_cast<unsigned char>(c))) {
            frames.push_back(*frame);
        }
    }
    return frames;
}

struct BuildCase {
    LinkCommand command;
    std::string expectedUpToEtx;
};

TEST(SerialFrame, BuildsEveryCommandByteForByte) {
    const auto frame = [](std::string_view length, std::string_view code,
                          std::string_view dataLength, const std::string& data) {
        // Built frames have a data-length field at 24, four spaces, and the data from 32. For
        // Fetch: 32 + 68 data bytes + ETX = 101.
        return "\x02   " + std::string(length) + "USB_00000000" + std::string(code) +
               std::string(dataLength) + "    " + data + "\x03";
    };
    // The name ends in a NUL and is padded with spaces to 64 bytes: 25 name bytes plus 39 spaces.
    const std::string name = std::string("dat_sys_0123456789AB.ini") + '\0';
    const std::string nameField = name + std::string(64 - name.size(), ' ');
    const std::vector<BuildCase> cases = {
        {{Command::Login, {}, {}}, frame("0037", "0301", "0004", "0030")},
        {{Command::Logout, {}, {}}, frame("0037", "0303", "0004", "0001")},
        {{Command::LogoutReply, {}, {}}, frame("0037", "0304", "0008", "0001")},
        {{Command::Health, {}, {}}, frame("0033", "0305", "0000", "")},
        {{Command::MelodyList, {}, {}},
         frame("0161", "0309", "0128", "melody" + std::string(122, ' '))},
        {{Command::Fetch, "dat_sys_0123456789AB.ini", {}},
         frame("0101", "0311", "0068", "0001" + nameField)},
        {{Command::Announce, "dat_sys_0123456789AB.ini", 1234},
         frame("0113", "0316", "0080", "0001" + nameField + "000000001234")},
        {{Command::Announce, "dat_sys_0123456789AB.ini", std::nullopt},
         frame("0113", "0316", "0080", "0001" + nameField + std::string(12, ' '))},
    };
    for (const auto& c : cases) {
        // Offset 20 holds the command code, so a failure names its command.
        SCOPED_TRACE(c.expectedUpToEtx.substr(20, 4));
        // BuildSerialFrame appends the BCC itself.
        EXPECT_EQ(BuildSerialFrame(c.command), c.expectedUpToEtx + Bcc(c.expectedUpToEtx));
    }
}

TEST(SerialFrame, AssemblerKeepsValidFramesAndDropsCorruptOnes) {
    const std::string login = HandsetFrame("0302", "    000100000123456789AB");
    std::string badBcc = login;
    // Flips one bit of the BCC only, so the frame is rejected for its check byte alone.
    badBcc.back() = static_cast<char>(badBcc.back() ^ 0x40);
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t frames;
    };
    // The off-by-one case writes 36 where 37 is right. In the cut-short case, the second frame's
    // STX is taken as data of the first frame, so neither frame comes out.
    const std::vector<Case> cases = {
        {"valid", login, 1},
        {"garbage around", "xx\x03junk" + login + "\x03\x03zz" + login, 2},
        {"bad BCC, then a good frame", badBcc + login, 1},
        {"length field off by one", HandsetFrame("0306", "    0001", "0036"), 0},
        {"0319 never from the line", HandsetFrame("0319", "    0001"), 0},
        {"PC command code", HandsetFrame("0305", ""), 0},
        {"too short for a code", "\x02\x03\x01", 0},
        {"cut short, then a good frame", login.substr(0, 20) + login, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameAssembler assembler;
        const auto frames = FeedAll(assembler, c.bytes);
        ASSERT_EQ(frames.size(), c.frames);
        for (const auto& frame : frames) {
            // Feed hands back the frame through ETX, without the BCC.
            EXPECT_EQ(frame, login.substr(0, login.size() - 1));
        }
    }
}

TEST(SerialFrame, FrameOf639BytesIsTheLongestAccepted) {
    const auto frameOf = [](std::size_t totalUpToEtx) {
        // 28 header bytes plus ETX make 29, so the frame has exactly totalUpToEtx bytes through
        // ETX.
        return HandsetFrame("0306", std::string(totalUpToEtx - 29, ' '));
    };
    FrameAssembler assembler;
    const auto longest = FeedAll(assembler, frameOf(639));
    ASSERT_EQ(longest.size(), 1u);
    EXPECT_EQ(longest[0].size(), kReceivedFrameLimit); // only the first 512 bytes go on
    // One byte more than 639 gives no frame at all.
    EXPECT_TRUE(FeedAll(assembler, frameOf(640)).empty());
    // After the overlong frame the assembler hunts again and finds the next one.
    EXPECT_EQ(FeedAll(assembler, frameOf(100)).size(), 1u);
}

TEST(SerialFrame, ResetDropsAPartFrame) {
    const std::string health = HandsetFrame("0306", "    0001");
    FrameAssembler assembler;
    FeedAll(assembler, health.substr(0, 10));
    assembler.Reset();
    // The rest of the frame holds no STX to start from, so it yields nothing, while the whole
    // frame fed again still does.
    EXPECT_TRUE(FeedAll(assembler, health.substr(10)).empty());
    EXPECT_EQ(FeedAll(assembler, health).size(), 1u);
}

// Appends a NUL, then spaces up to 64 bytes, so the name must be shorter than 64 bytes.
std::string NameField(std::string name) {
    name += '\0';
    return name + std::string(64 - name.size(), ' ');
}

TEST(SerialFrame, ReadsTheFieldsOfHandsetMessages) {
    const auto read = [](const std::string& frame) {
        // Strips the BCC, as Feed does, before reading.
        return ReadSerialMessage(frame.substr(0, frame.size() - 1));
    };
    auto login = read(HandsetFrame("0302", "    000100000123456789AB"));
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->ok);
    EXPECT_EQ(login->identifier, "0123456789AB");

    // After the four spaces, "0002" makes ok false and "0045" is the error.
    auto refused = read(HandsetFrame("0312", "    00020045"));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->error, 45u); // four decimal digits

    auto logout = read(HandsetFrame("0303", "    0017"));
    ASSERT_TRUE(logout);
    EXPECT_EQ(logout->reason, 17u);

    std::string names;
    for (int i = 1; i <= 7; ++i) {
        names += NameField("m" + std::to_string(i) + ".mld");
    }
    // Seven names are announced and all seven are sent, but only the first five come back.
    auto list = read(HandsetFrame("0310", "    000100000007" + names));
    ASSERT_TRUE(list);
    EXPECT_THAT(list->melodyNames, ElementsAre("m1.mld", "m2.mld", "m3.mld", "m4.mld", "m5.mld"));

    // A list that announces more names than the frame carries gives what is there;
    // a name field padded with spaces only loses the padding.
    auto shortList =
        read(HandsetFrame("0310", "    000100000003" + NameField("a.mld") + "b.mld   "));
    ASSERT_TRUE(shortList);
    EXPECT_THAT(shortList->melodyNames, ElementsAre("a.mld", "b.mld"));

    // A 0319 frame gives no message.
    EXPECT_FALSE(read(HandsetFrame("0319", "    0001")));
}

} // namespace
} // namespace kit
