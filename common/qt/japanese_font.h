#pragma once

// The system's fixed-pitch Japanese font: the connection diagram's text lines
// up in its character cells, and the diagram's picture and the site report are
// drawn in it. MS Gothic on Windows; IPA Gothic (Debian's
// fonts-ipafont-gothic) elsewhere.

#include <QString>

namespace kit {

inline QString FixedPitchJapaneseFamily() {
#if defined(_WIN32)
    return QStringLiteral("MS Gothic");
#else
    return QStringLiteral("IPAGothic");
#endif
}

} // namespace kit
