/*
 * Declares the accessor for Skyvane's string table and, in msg, the ids of the texts that
 * operations and pages report. Pages turn an id into text with SkyvaneStrings().Text(id), as they
 * do when opening the progress dialog.
 */
#pragma once

// Skyvane's string table (resources/skyvane/strings.inc) and the numbers of
// the messages the operations report.

#include "common/text/string_table.h"

namespace skyvane {

// Returns the same table object on every call; it is built on the first.
const kit::StringTable& SkyvaneStrings();

namespace msg {
// Every id here is nonzero, so callers such as the pages can use 0 to mean no message.
inline constexpr int kSocketStartFailed = 104;
inline constexpr int kNetworkFailed = 105;
inline constexpr int kCheckConnection = 106;
inline constexpr int kSetAgain = 107;
inline constexpr int kCheckChange = 110;
inline constexpr int kChangeNotConfirmed = 111;
inline constexpr int kBadFileName = 112;
inline constexpr int kTryAgain = 113;
inline constexpr int kWorkerStartFailed = 115;
inline constexpr int kFirmwareFailed = 117;
inline constexpr int kCancelled = 118;
inline constexpr int kFileUnreadable = 119;
inline constexpr int kScenarioInvalid = 121;
inline constexpr int kFirmwareBusy = 122;
inline constexpr int kFtpUnreachable = 123;
inline constexpr int kFirmwareFileInvalid = 124;
inline constexpr int kFileUnwritable = 126;
inline constexpr int kSearching = 131;
inline constexpr int kChangingIp = 133;
inline constexpr int kUpdatingSettings = 135;
inline constexpr int kUpdatingFirmware = 136;
inline constexpr int kSettingEncryption = 137;
inline constexpr int kRestarting = 138;
// Automatic registration, ACL addition and the connection diagram.
inline constexpr int kAutoRegisterFailed = 125;
inline constexpr int kCancelledRestartDevice = 127;
inline constexpr int kUpdatingByAutoRegister = 139;
inline constexpr int kNoAccessPoint = 141;
inline constexpr int kAddingAcl = 61220;
} // namespace msg

} // namespace skyvane
