#pragma once

// Lines of a data file read as text: split at LF, a CR at the end of a line
// dropped (files may come with CR LF or LF endings); text after the last LF is
// a line when it is not empty.

#include <string_view>

namespace kit {

template <typename OnLine> void ForEachLine(std::string_view text, OnLine onLine) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto newline = text.find('\n', pos);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        onLine(line);
        pos = newline == std::string_view::npos ? text.size() : newline + 1;
    }
}

} // namespace kit
