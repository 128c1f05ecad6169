/*
 * Turns Cordivo's arguments into a CordivoCommandLine. Only the fields that the chosen mode reads
 * are filled.
 */
#include "cordivo/forms/command_line.h"

#include "common/text/cp932.h"

namespace kit {
namespace {

std::string TextArgument(const std::u16string& argument) {
    return Utf16ToCp932(argument).value_or(std::string(1, kNoCp932Form));
}

} // namespace

CordivoCommandLine ParseCordivoCommandLine(const std::vector<std::u16string>& arguments) {
    CordivoCommandLine line;
    const auto argument = [&arguments](std::size_t i) {
        // A missing position reads as empty. For example, "4 addr" gives mode 4 with an empty file
        // path.
        return i < arguments.size() ? arguments[i] : std::u16string();
    };
    const std::u16string first = argument(0);
    // Only the first character counts: "3x" gives mode 3, while "5" or an empty argument leaves
    // mode 0.
    if (!first.empty() && first[0] >= u'1' && first[0] <= u'4') {
        line.mode = first[0] - u'0';
    }
    // Mode 0 ignores any further arguments and leaves every other field empty.
    if (line.mode == 0) {
        return line;
    }
    line.handsetAddress = TextArgument(argument(1));
    switch (line.mode) {
    case 2:
        line.file = std::filesystem::path(argument(2));
        line.handsetFileName = TextArgument(argument(3));
        break;
    case 3:
        line.identifier = TextArgument(argument(2));
        break;
    case 4:
        line.file = std::filesystem::path(argument(2));
        break;
    default:
        break;
    }
    return line;
}

} // namespace kit
