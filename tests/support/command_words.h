#pragma once

// A command line as a test compares it: each text as it is, each path as
// UTF-8 (and marked, so a path never passes for a text of the same letters).

#include "common/platform/command_argument.h"
#include "common/platform/path_text.h"

#include <string>
#include <vector>

namespace kit::test {

inline std::vector<std::string> CommandWords(const CommandArguments& arguments) {
    std::vector<std::string> words;
    for (const CommandArgument& argument : arguments) {
        if (const auto* path = std::get_if<std::filesystem::path>(&argument)) {
            words.push_back("path:" + PathToUtf8(*path));
        } else {
            words.push_back(std::get<std::string>(argument));
        }
    }
    return words;
}

} // namespace kit::test
