#pragma once

// What the settings dialogs' form models share: the text of an edit as the
// checks see it, the failure they report (message and the control to focus)
// and the checks several dialogs apply.

#include <string>
#include <string_view>

namespace kit {

// An edit's text in CP932. A character CP932 cannot hold is "?" in `cp932`
// and clears `fitsCp932`; every content check refuses such a text.
struct FormText {
    std::string cp932;
    bool fitsCp932 = true;

    FormText() = default;
    FormText(std::string text) : cp932(std::move(text)) {}
    FormText(const char* text) : cp932(text) {}
    FormText(std::string text, bool fits) : cp932(std::move(text)), fitsCp932(fits) {}
    bool operator==(const FormText&) const = default;
};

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

// Every byte in first..last (and the text fits CP932).
bool AllBytesIn(const FormText& text, unsigned char first, unsigned char last);

// A decimal number as the dialogs accept one: digits only, no leading 0 when
// longer than one digit, value in min..max. Empty fails.
bool IsPlainNumber(std::string_view text, long min, long max);

// A text for a value of one line: nothing that would end the line it is
// written on (CR, LF) or any other control byte.
bool HasNoControlBytes(std::string_view cp932);

} // namespace kit
