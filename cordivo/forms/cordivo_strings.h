#pragma once

// Cordivo's string table (resources/cordivo/strings.inc), the numbers its
// dialogs use, the fixed texts of its boxes and the form of a link failure.

#include "common/text/string_table.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

enum CordivoString : int {
    kAboutMenuItem = 101,       // window-menu item that opens the about box
    kSocketsFailed = 103,       // the sockets library could not be initialised
    kLinkStartFailed = 106,     // the link thread could not be started
    kHandsetDisconnected = 110, // the session was lost
    kNotAProgramFile = 116,     // the chosen file is not a ".ipc" program file
    kProgramUpdateFailed = 117,
    kProgramUpdated = 118,
    kCannotConnect = 129, // login failed or timed out
};

const StringTable& CordivoStrings();

// Texts of the processing box and the exit question (UTF-8 here).
inline constexpr std::string_view kConnectingText = "ＩＰｺｰﾄﾞﾚｽ電話機に接続中";
inline constexpr std::string_view kDisconnectingText = "ＩＰｺｰﾄﾞﾚｽ電話機と切断中";
inline constexpr std::string_view kUpdatingProgramText = "プログラム更新中";
inline constexpr std::string_view kExitQuestion = "終了しますか？";
inline constexpr std::string_view kExitCaption = "終了確認";

// A link failure as the dialogs show it: "%s    \nエラーコード：%X" (CP932).
std::string LinkErrorText(std::string_view cp932Text, std::uint32_t error);

// A program file for the handset: the name's last four characters are
// exactly ".ipc" (upper case does not count).
bool IsProgramFileName(std::string_view cp932Name);

} // namespace kit
