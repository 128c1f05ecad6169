#pragma once

// Whether the kit opens the desktop's own file and folder dialogs. Windows'
// common dialogs speak the language of the installer's Windows. Elsewhere the
// desktop's dialogs follow the system locale, which need not be Japanese, so
// the kit opens Qt's own dialogs there, which speak Qt's Japanese texts.

namespace kit {

constexpr bool UsesDesktopFileDialogs() {
#if defined(_WIN32)
    return true;
#else
    return false;
#endif
}

} // namespace kit
