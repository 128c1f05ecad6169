#pragma once

// The record that Skyvane's pages and its worker thread exchange: a request,
// a cancel, a timer tick, a progress text or a result. Ownership passes with
// the post (std::unique_ptr); the receiver frees it.

#include "skyvane/protocol/device_record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace skyvane {

// Message codes, listed once. A result code is its start code + 0x200.
namespace code {
inline constexpr std::uint32_t kStartSearch = 0x10000001;
inline constexpr std::uint32_t kStartIpChange = 0x10000002;
inline constexpr std::uint32_t kStartEncryption = 0x10000003;
inline constexpr std::uint32_t kStartSaveSettings = 0x10000004;
inline constexpr std::uint32_t kStartRestoreSettings = 0x10000005;
inline constexpr std::uint32_t kStartFirmware = 0x10000006;
inline constexpr std::uint32_t kStartAutoRegister = 0x10000007;
inline constexpr std::uint32_t kStartDiagram = 0x10000008;
inline constexpr std::uint32_t kStartAclAdd = 0x1000000a;
// A parallel batch's one restart wait and confirmation search: the request's
// `devices` are the access points it restarted (IP, and MAC when known); a
// failed result's `devices` are those not seen by then (106 after the last
// window, 118 on a cancel, 105 when the search could not go out).
inline constexpr std::uint32_t kStartRestartConfirm = 0x1000000b;
inline constexpr std::uint32_t kTimerTick = 0x10000301;
inline constexpr std::uint32_t kCancel = 0x10000302;
inline constexpr std::uint32_t kProgress = 0x10000303;

constexpr bool IsStart(std::uint32_t c) {
    return c >= 0x10000001 && c <= kStartRestartConfirm;
}
constexpr std::uint32_t ResultOf(std::uint32_t start) {
    return start + 0x200;
}
} // namespace code

// The longest progress text, in bytes (the block holds 63 plus a NUL).
inline constexpr std::size_t kMaxProgressBytes = 63;

// Request 10000002: fields as the IP address change page fills them.
struct IpChangeRequest {
    std::string mac;               // 12 hexadecimal digits
    std::string dhcp;              // "1" on, "2" off
    std::string ip, mask, gateway; // dotted texts
};

// Request 10000006: built by the options page (and skyvane-cli).
struct FirmwareRequest {
    std::string mac, ip;
    std::string server, user, password, imagePath, fileName; // FTP values
    int waitForRestart = 0;                                  // 1: confirm the restart by search
};

// The device record of the console operations (10000003..05, 07, 08, 0a).
struct ConsoleRequest {
    int kind = 0; // 1, 8 access point; 2 station
    std::string ip;
    std::string user;     // sent at "login: "
    std::string password; // sent at "Password: "
    std::string fileName; // save file, relative to the program folder
    int waitForRestart = 0;
    // Encryption type (03), ACL addition (0a): the command lines, sent in
    // order (1 to 8).
    // Initialised here so that requests written without it stay complete.
    std::vector<std::string> commands = {};
};

// Requests of the automatic registration page (10000007; ACL addition,
// 1000000a, sends a ConsoleRequest with its command lines) and the connection
// diagram page (10000008).
struct AutoRegisterRequest {
    ConsoleRequest console; // kind 1 for an "AP" row, otherwise 8
    std::string mac;        // the access point's 12 hexadecimal digits
};
struct DiagramRequest {
    int band = 1; // 1 802.11a, 2 802.11b/g
};

struct MessageBlock {
    std::uint32_t code = 0;
    // Results: success flag and the string-table number of the failure.
    bool ok = false;
    int messageId = 0;
    // Results: target MAC (IP change), device IP (firmware, console
    // operations), the band's diagram (10000208); progress blocks: the text
    // (CP932, at most 63 bytes).
    std::string text;
    // Search result: one record per device in arrival order (at most 100);
    // diagram result (10000208): the band's search.
    std::vector<DeviceRecord> devices;
    std::variant<std::monostate, IpChangeRequest, FirmwareRequest, ConsoleRequest,
                 AutoRegisterRequest, DiagramRequest>
        request;
    // Diagram result: the station lists of the band's access points, in
    // arrival order, from which the text was built (and a picture is drawn).
    // Initialised here so that blocks written without it stay complete.
    std::vector<StationList> stationLists = {};

    static std::unique_ptr<MessageBlock> make(std::uint32_t code) {
        auto block = std::make_unique<MessageBlock>();
        block->code = code;
        return block;
    }
};

using MessageBlockPtr = std::unique_ptr<MessageBlock>;

} // namespace skyvane
