/*
 * Builds Cordivo's string table once, formats link failures and recognises program file names.
 */
#include "cordivo/forms/cordivo_strings.h"

#include "common/text/cp932.h"

#include <cstdio>

namespace kit {

const StringTable& CordivoStrings() {
    // Each KIT_STRING line in the include expands to an {id, text} pair. The static table is built
    // on the first call.
    static const StringTable table{
#define KIT_STRING(id, text) {id, text},
#include "resources/cordivo/strings.inc"
#undef KIT_STRING
    };
    return table;
}

std::string LinkErrorText(std::string_view cp932Text, std::uint32_t error) {
    char code[16];
    // Upper-case hex with no prefix, so error 255 shows as "FF". Sixteen bytes hold all eight
    // digits of any 32-bit value.
    std::snprintf(code, sizeof code, "%X", static_cast<unsigned>(error));
    return std::string(cp932Text) + "    \n" + Sjis("エラーコード：") + code;
}

bool IsProgramFileName(std::string_view cp932Name) {
    // The comparison is case-sensitive, so "a.IPC" is refused.
    return cp932Name.size() >= 4 && cp932Name.substr(cp932Name.size() - 4) == ".ipc";
}

} // namespace kit
