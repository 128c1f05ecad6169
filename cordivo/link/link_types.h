#pragma once

// The records that Cordivo's dialogs and its link thread exchange, the command
// codes of the handset protocol and the link's own error codes. The values are
// fixed: dialogs, traces and the handset rely on them.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// Requests posted to the link thread.
inline constexpr std::uint32_t LINK_END = 0x10000000;
inline constexpr std::uint32_t LINK_CONNECT = 0x10000001;
inline constexpr std::uint32_t LINK_DISCONNECT = 0x10000002;
inline constexpr std::uint32_t LINK_RECEIVE_FILES = 0x10000003;
inline constexpr std::uint32_t LINK_SEND_FILES = 0x10000004;

// Results posted to the current result window.
inline constexpr std::uint32_t RESULT_CONNECT = 0x10000201;
inline constexpr std::uint32_t RESULT_DISCONNECT = 0x10000202;
inline constexpr std::uint32_t RESULT_RECEIVE = 0x10000203;
inline constexpr std::uint32_t RESULT_SEND = 0x10000204;
inline constexpr std::uint32_t RESULT_LINK_LOST = 0x10000401;

// The link's own error codes; any other value is the handset's.
inline constexpr std::uint32_t kErrorNoSession = 0xFF00;
inline constexpr std::uint32_t kErrorBusy = 0xFF01;
inline constexpr std::uint32_t kErrorNoAnswer = 0xFF02;
inline constexpr std::uint32_t kErrorSendFailed = 0xFF03;
inline constexpr std::uint32_t kErrorHealthCheck = 0xFF04;
inline constexpr std::uint32_t kErrorAbandoned = 0xFF05;
inline constexpr std::uint32_t kErrorDataFile = 0xFF06;
inline constexpr std::uint32_t kErrorFtp = 0xFF07;
inline constexpr std::uint32_t kErrorTransferProgram = 0xFF08;
inline constexpr std::uint32_t kErrorLineLost = 0xFF09;
inline constexpr std::uint32_t kErrorPortOpen = 0xFF0A;
// The handset named a file or itself with a name that would leave the kit's
// folders, or announced more melodies than the transfer list can hold; nothing
// was written.
inline constexpr std::uint32_t kErrorUnusableName = 0xFF0B;

// Transfer kinds with a meaning to the link.
inline constexpr std::uint32_t kKindHandsetData = 0; // data plus melodies into the handset folder
inline constexpr std::uint32_t kKindMelodies = 5;    // melodies into the common melody folder
inline constexpr std::uint32_t kKindProgram = 6;     // program update

struct LinkRequest {
    std::uint32_t event = 0;
    std::uint32_t kind = 0; // LINK_RECEIVE_FILES / LINK_SEND_FILES only
    std::uint32_t size = 0; // serial LINK_SEND_FILES of kind 5: size announced for the first file
    bool operator==(const LinkRequest&) const = default;
};

struct LinkResult {
    std::uint32_t code = 0;
    std::uint32_t ok = 0; // 1 success, 0 failure
    std::uint32_t error = 0;
    bool operator==(const LinkResult&) const = default;
};

// The command set. Serial frames carry the code as four digits ("0301"), LAN
// datagrams as the 16-bit number with the same hexadecimal digits.
enum class Command : std::uint16_t {
    Login = 0x0301,
    LoginReply = 0x0302,
    Logout = 0x0303,
    LogoutReply = 0x0304,
    Health = 0x0305,
    HealthReply = 0x0306,
    MelodyList = 0x0309,
    MelodyListReply = 0x0310,
    Fetch = 0x0311,
    FetchReady = 0x0312,
    FetchDone = 0x0313,
    Announce = 0x0316,
    AnnounceReady = 0x0317,
    AnnounceDone = 0x0318,
    LineLost = 0x0319, // made by the serial receiver itself, never taken from the line
};

// A command that Cordivo sends.
struct LinkCommand {
    Command code = Command::Login;
    std::string fileName;              // Fetch, Announce
    std::optional<std::uint64_t> size; // Announce: nullopt when the file was not found
    bool operator==(const LinkCommand&) const = default;
};

// A message from the handset, with the fields the link reads from it.
struct HandsetMessage {
    Command code = Command::LineLost;
    bool ok = false;                      // result "success"
    std::uint32_t error = 0;              // the handset's error code on failure
    std::string identifier;               // LoginReply
    std::vector<std::string> melodyNames; // MelodyListReply, at most 5
    std::uint32_t reason = 0;             // Logout from the handset
    bool operator==(const HandsetMessage&) const = default;
};

inline constexpr std::size_t kTransferEntries = 12;
inline constexpr std::size_t kMelodyEntries = 5;

// Filled by a dialog before it requests a transfer; the link appends the
// announced melodies during a receive of kind 0 or 5.
struct TransferList {
    std::array<std::string, kTransferEntries> names;           // as the handset knows them
    std::array<std::filesystem::path, kTransferEntries> paths; // the files on the PC
    std::size_t count = 0;
    // Where a receive of kind 0 puts the melodies: the folder a save is built
    // in, beside its data files. Empty: the handset's own folder.
    std::filesystem::path saveFolder;
    std::array<std::string, kMelodyEntries> melodyNames;
    std::array<std::filesystem::path, kMelodyEntries> melodyPaths;
    std::size_t melodyCount = 0;
};

} // namespace kit
