/*
 * Builds Skyvane's string table once, on the first call, from strings.inc; each KIT_STRING(id,
 * text) line becomes an {id, text} entry.
 */
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane {

const kit::StringTable& SkyvaneStrings() {
#define KIT_STRING(id, text) {id, text},
    static const kit::StringTable table{
#include "resources/skyvane/strings.inc"
    };
#undef KIT_STRING
    return table;
}

} // namespace skyvane
