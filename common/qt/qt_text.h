#pragma once

// The one place where CP932 bytes meet QString: at the widget boundary and for
// file names handed to the operating system.

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

// CP932 bytes to a QString; invalid bytes show as U+FFFD.
QString ToQString(std::string_view cp932);
// Named so a std::string argument is not ambiguous between text and path.
inline QString ToQString(const std::string& cp932) {
    return ToQString(std::string_view(cp932));
}
inline QString ToQString(const char* cp932) {
    return ToQString(std::string_view(cp932));
}
// A QString to CP932; characters CP932 cannot hold become "?".
std::string ToCp932(const QString& text);
// A field's text for the dialog's checks: as ToCp932, but a character that
// CP932 cannot hold becomes kNoCp932Form, which the checks refuse, instead of
// a "?" that they would accept.
std::string ToCp932ForCheck(const QString& text);
// True when every character of `text` has a CP932 form.
bool FitsCp932(const QString& text);

QString ToQString(const std::filesystem::path& path);
std::filesystem::path ToPath(const QString& path);

} // namespace kit
