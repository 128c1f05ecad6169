#include "common/qt/qt_text.h"

#include "common/text/cp932.h"

namespace kit {

QString ToQString(std::string_view cp932) {
    if (auto utf16 = Cp932ToUtf16(cp932)) {
        return QString::fromStdU16String(*utf16);
    }
    return QString::fromStdString(Cp932ToUtf8Lossy(cp932));
}

namespace {

// Character by character, so one that CP932 cannot hold becomes `standIn`.
// A surrogate pair is one character.
std::string ToCp932With(const QString& text, std::string_view standIn) {
    const std::u16string utf16 = text.toStdU16String();
    if (auto bytes = Utf16ToCp932(utf16)) {
        return *bytes;
    }
    std::string out;
    for (std::size_t i = 0; i < utf16.size();) {
        const bool pair = QChar::isHighSurrogate(utf16[i]) && i + 1 < utf16.size() &&
                          QChar::isLowSurrogate(utf16[i + 1]);
        const std::size_t width = pair ? 2 : 1;
        auto piece = Utf16ToCp932(std::u16string_view(utf16).substr(i, width));
        out += piece ? std::string_view(*piece) : standIn;
        i += width;
    }
    return out;
}

} // namespace

std::string ToCp932(const QString& text) {
    return ToCp932With(text, "?");
}

std::string ToCp932ForCheck(const QString& text) {
    return ToCp932With(text, std::string_view(&kNoCp932Form, 1));
}

bool FitsCp932(const QString& text) {
    return Utf16ToCp932(text.toStdU16String()).has_value();
}

QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// Qt writes "/" between names on every system; on Windows the path takes the
// system's backslash instead, as every path the kit shows or hands on does.
std::filesystem::path ToPath(const QString& path) {
    std::filesystem::path converted(path.toStdU16String());
    converted.make_preferred();
    return converted;
}

} // namespace kit
