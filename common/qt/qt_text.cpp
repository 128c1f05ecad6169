#include "common/qt/qt_text.h"

#include "common/text/cp932.h"

namespace kit {

QString ToQString(std::string_view cp932) {
    if (auto utf16 = Cp932ToUtf16(cp932)) {
        return QString::fromStdU16String(*utf16);
    }
    return QString::fromStdString(Cp932ToUtf8Lossy(cp932));
}

std::string ToCp932(const QString& text) {
    if (auto bytes = Utf16ToCp932(text.toStdU16String())) {
        return *bytes;
    }
    std::string out;
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        auto piece = Utf16ToCp932(std::u16string_view(&unit, 1));
        out += piece ? *piece : std::string("?");
    }
    return out;
}

bool FitsCp932(const QString& text) {
    return Utf16ToCp932(text.toStdU16String()).has_value();
}

QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

} // namespace kit
