#pragma once

// What the settings dialogs' form models share: the failure they report
// (message and the control to focus) and the checks several dialogs apply.
// An edit's text reaches the checks as CP932 with kNoCp932Form in place of a
// character CP932 cannot hold (ToCp932ForCheck); every check refuses it.

#include <string>
#include <string_view>

namespace kit {

// The first check that failed: the message (CP932, stop icon) and the control
// (its template ID) that gets the focus.
struct FormFailure {
    int control = 0;
    std::string message;
    bool operator==(const FormFailure&) const = default;
};

// "「入力したデータが長すぎます。" and "入力したデータが不正です" (CP932).
std::string TooLongText();
std::string InvalidText();
FormFailure TooLong(int control);
FormFailure Invalid(int control);

// Every byte in first..last.
bool AllBytesIn(std::string_view cp932, unsigned char first, unsigned char last);

// A decimal number as the dialogs accept one: digits only, no leading 0 when
// longer than one digit, value in min..max. Empty fails.
bool IsPlainNumber(std::string_view text, long min, long max);

} // namespace kit
