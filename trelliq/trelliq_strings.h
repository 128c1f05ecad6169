#pragma once

// Trelliq's string table (resources/trelliq/strings.inc) and the numbers the
// launcher uses from it.

#include "common/text/string_table.h"

namespace trelliq {

enum TrelliqString : int {
    kVersionMenuItem = 101,     // window-menu item that opens the version dialog
    kSettingsFileInvalid = 102, // the settings file failed the checks at start-up
    kDataLengthInvalid = 103,   // a field's length is out of range
    kDataContentInvalid = 104,  // a field's content is invalid
    kSettingsWriteFailed = 105, // saving the settings file failed
};

const kit::StringTable& TrelliqStrings();

} // namespace trelliq
