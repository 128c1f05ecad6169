/*
 * Builds the id-to-text table once, on first call, by expanding each KIT_STRING entry into an {id,
 * text} pair.
 */
#include "trelliq/trelliq_strings.h"

namespace trelliq {

const kit::StringTable& TrelliqStrings() {
    static const kit::StringTable table{
#define KIT_STRING(id, text) {id, text},
#include "resources/trelliq/strings.inc"
#undef KIT_STRING
    };
    return table;
}

} // namespace trelliq
