/*
 * Builds the two shared failure messages in CP932 and pairs each with the control ID to focus. It
 * also holds the byte-range and decimal-number checks that the dialog forms run before they store
 * an edited value.
 */
#include "cordivo/forms/form_checks.h"

#include "common/text/cp932.h"

#include <algorithm>

namespace kit {

std::string TooLongText() {
    return Sjis("「入力したデータが長すぎます。");
}

std::string InvalidText() {
    return Sjis("入力したデータが不正です");
}

FormFailure TooLong(int control) {
    return {control, TooLongText()};
}

FormFailure Invalid(int control) {
    return {control, InvalidText()};
}

// An empty text passes, since all_of over no bytes is true. Bytes are compared as unsigned, so
// with a range of 0x20..0x7E every byte above 0x7F falls outside it.
bool AllBytesIn(std::string_view cp932, unsigned char first, unsigned char last) {
    return std::all_of(cp932.begin(), cp932.end(), [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= first && byte <= last;
    });
}

bool IsPlainNumber(std::string_view text, long min, long max) {
    // Nine digits at most keeps the value at or below 999999999, which fits a 32-bit long, so stol
    // below cannot throw. "07" fails on its leading zero while "0" passes.
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text.front() == '0') ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const long value = std::stol(std::string(text));
    return value >= min && value <= max;
}

} // namespace kit
