#pragma once

// The phone book's entry editor "編集画面" (template 142) as plain rules: the
// checks of "登録" in their order. Lengths are counted in CP932 bytes.

#include "cordivo/forms/form_checks.h"
#include "cordivo/forms/phone_book_form.h"

#include <optional>
#include <string_view>

namespace kit {

// Controls of template 142 (their IDs).
enum PhoneBookEntryControl : int {
    kEntryNumber = 1074, // read-only
    kEntryName = 1075,
    kEntryReading = 1076,
    kEntryMail = 1004,
    kEntryTelNumber = 1005,
    kEntryRegister = 1034,
};

// Edit limits in bytes (typing only).
inline constexpr int kEntryNameLimit = 20;
inline constexpr int kEntryReadingLimit = 20;
inline constexpr int kEntryMailLimit = 64;
inline constexpr int kEntryTelNumberLimit = 32;

inline constexpr std::string_view kEntryRequiredText = "データの入力が必要です";

// "登録": the name (required; at most 20 bytes; no forbidden sign, double-byte
// characters accepted), the reading (required; at most 20 bytes of printable
// ASCII and half-width katakana, no forbidden sign), the mail address (at most
// 64 bytes of printable ASCII) and the phone number (at most 32 digits, "*"
// and "#"). The first failure; nullopt when the entry may be stored. Texts
// come from ToCp932ForCheck, so a character CP932 cannot hold is refused. A
// field that still holds its `loaded` text is not checked (the name and the
// reading are still required), so that a stored entry goes back unchanged.
std::optional<FormFailure> CheckPhoneBookEntry(const PhoneBookEntryTexts& entry,
                                               const PhoneBookEntryTexts& loaded = {});

} // namespace kit
