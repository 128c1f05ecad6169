/*
 * Reads and writes INI files in memory, reading the whole file again on each call. SplitLines
 * turns the text into Line records that hold offsets and views into it. FindSection and FindKey
 * then pick the first case-insensitive match. Reads return the unquoted value, which
 * ReadProfileInt parses with ParseProfileInteger. WriteProfileString splices one changed or added
 * line into the text by those offsets, keeping every other byte and the file's line ending, and
 * stores the result with ReplaceFileAtomically.
 */
#include "common/platform/private_profile.h"

#include "common/platform/atomic_file.h"

#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

namespace kit {
namespace {

constexpr std::string_view kBlanks = " \t";

// Strips spaces and tabs only: "  a b \t" gives "a b", and an all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Only A to Z are folded, so CP932 and other non-ASCII bytes must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// One physical line of the file: where it starts and ends (without its line
// break) and what it holds.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;       // end of content, before "\r\n" or "\n"
    std::size_t nextBegin = 0; // start of the following line
    // Other is a non-blank line with no leading "[" and no "=", such as bare text; it is kept but
    // never matched.
    enum class Kind { Blank, Section, Entry, Other } kind = Kind::Blank;
    // These views point into the text given to SplitLines, which must outlive the lines.
    std::string_view name;  // section name or key
    std::string_view value; // entry value (trimmed, quotes kept)
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        Line line;
        line.begin = pos;
        const auto newline = text.find('\n', pos);
        line.nextBegin = newline == std::string_view::npos ? text.size() : newline + 1;
        line.end = newline == std::string_view::npos ? text.size() : newline;
        // For "a=1\r\n", end steps back over the "\r" while nextBegin stays after the "\n"; a "\r"
        // elsewhere in the line stays content.
        if (line.end > line.begin && text[line.end - 1] == '\r') {
            --line.end;
        }
        const std::string_view content = Trim(text.substr(line.begin, line.end - line.begin));
        if (content.empty()) {
            line.kind = Line::Kind::Blank;
        } else if (content.front() == '[') {
            line.kind = Line::Kind::Section;
            const auto close = content.find(']');
            line.name = Trim(content.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        } else if (const auto equals = content.find('='); equals != std::string_view::npos) {
            line.kind = Line::Kind::Entry;
            line.name = Trim(content.substr(0, equals));
            line.value = Trim(content.substr(equals + 1));
        } else {
            line.kind = Line::Kind::Other;
            line.name = content;
        }
        lines.push_back(line);
        pos = line.nextBegin;
    }
    // A text without a final line break still yields its last line, with end and nextBegin both at
    // text.size().
    return lines;
}

// Index range [first, last) of the lines inside the first matching section
// (after its section line); nullopt when the section is missing.
struct SectionRange {
    std::size_t header;
    std::size_t first;
    std::size_t last;
};

// For lines "[A]", "x=1", "[B]", looking up "A" gives {0, 1, 2}; later sections with the same name
// are never reached.
std::optional<SectionRange> FindSection(const std::vector<Line>& lines, std::string_view section) {
    const std::string_view wanted = Trim(section);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Kind::Section &&
            EqualsIgnoringAsciiCase(lines[i].name, wanted)) {
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != Line::Kind::Section) {
                ++end;
            }
            return SectionRange{i, i + 1, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, const SectionRange& range,
                                   std::string_view key) {
    const std::string_view wanted = Trim(key);
    for (std::size_t i = range.first; i < range.last; ++i) {
        // Only Entry lines count, so the first line whose trimmed key matches wins.
        if (lines[i].kind == Line::Kind::Entry && EqualsIgnoringAsciiCase(lines[i].name, wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string_view Unquote(std::string_view value) {
    // Quotes go only when both ends carry the same one: "\"a\"" gives a, "\"a'" stays as it is,
    // and a lone "\"" is too short to lose anything.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::string> LookUp(const std::filesystem::path& file, std::string_view section,
                                  std::string_view key) {
    const auto text = ReadWholeFile(file);
    if (!text) {
        return std::nullopt;
    }
    const auto lines = SplitLines(*text);
    const auto range = FindSection(lines, section);
    if (!range) {
        return std::nullopt;
    }
    const auto index = FindKey(lines, *range, key);
    if (!index) {
        return std::nullopt;
    }
    return std::string(Unquote(lines[*index].value));
}

// Reading stops at the first character that is not a digit of the base: " -0x1F z" gives -31,
// "12abc" gives 12 ('a' is 10, not below base 10), and no digits give 0.
int ParseProfileInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    // A prefix needs a character after the "0": "0" alone is base 10 zero, while "0x" switches to
    // base 16 with no digits left and gives 0.
    if (i + 1 < text.size() && text[i] == '0') {
        const char marker = text[i + 1];
        if (marker == 'x' || marker == 'X') {
            base = 16;
        } else if (marker == 'o' || marker == 'O') {
            base = 8;
        } else if (marker == 'b' || marker == 'B') {
            base = 2;
        }
        if (base != 10) {
            i += 2;
        }
    }
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        if (digit >= base) {
            break;
        }
        value = value * base + digit; // wraps like the 32-bit original
    }
    if (negative) {
        // The sign is applied in unsigned arithmetic and the cast yields the two's complement
        // value: "-5" becomes 0xFFFFFFFB, then -5.
        value = 0u - value;
    }
    return static_cast<int>(value);
}

} // namespace

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue) {
    if (auto value = LookUp(file, section, key)) {
        return *value;
    }
    // The default loses its trailing blanks, as the profile functions do.
    const auto last = defaultValue.find_last_not_of(kBlanks);
    // A default of "abc  " gives "abc"; leading blanks stay, and an all-blank default gives "".
    return std::string(last == std::string_view::npos ? std::string_view{}
                                                      : defaultValue.substr(0, last + 1));
}

int ReadProfileInt(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, int defaultValue) {
    const auto value = LookUp(file, section, key);
    // A key with an empty value, such as "n=" or "n=\"\"", falls back to the default just like a
    // missing one.
    if (!value || value->empty()) {
        return defaultValue;
    }
    return ParseProfileInteger(*value);
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value) {
    std::string text;
    // Only a missing file starts empty; any other trouble finding it (a
    // symbolic-link loop, a folder that may not be searched) fails the write.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() != std::filesystem::file_type::not_found) {
        if (ec) {
            return false;
        }
        auto existing = ReadWholeFile(file);
        if (!existing) {
            return false;
        }
        text = std::move(*existing);
    }
    // A file with any CRLF keeps CRLF, and only a file without one keeps "\n". "a=1\n" gives "\n",
    // while an empty or new file gets "\r\n".
    const bool hasCrLf = text.find("\r\n") != std::string::npos;
    const bool hasLf = text.find('\n') != std::string::npos;
    const std::string eol = (hasLf && !hasCrLf) ? "\n" : "\r\n";
    // The key is written trimmed and the value exactly as given, without quotes.
    const std::string entry = std::string(Trim(key)) + "=" + std::string(value);

    const auto lines = SplitLines(text);
    const auto range = FindSection(lines, section);
    std::string updated;
    if (!range) {
        updated = text;
        // A last line without a break gets one first, so the new section header starts a line of
        // its own.
        if (!updated.empty() && updated.back() != '\n') {
            updated += eol;
        }
        updated.append("[").append(Trim(section)).append("]").append(eol);
        updated.append(entry).append(eol);
    } else if (const auto index = FindKey(lines, *range, key)) {
        const Line& line = lines[*index];
        // Keep the key as the file spells it; replace the rest of the line.
        const std::string kept = std::string(line.name) + "=" + std::string(value);
        // text.substr(line.end) keeps the old line break, so "Key = old\r\n" written with "new"
        // becomes "Key=new\r\n".
        updated = text.substr(0, line.begin) + kept + text.substr(line.end);
    } else {
        // After the last non-blank line of the section (its header at least).
        std::size_t after = range->header;
        // Blank lines at the end of the section stay after the new entry: for "[A]", "x=1", "" the
        // key goes right after "x=1".
        for (std::size_t i = range->first; i < range->last; ++i) {
            if (lines[i].kind != Line::Kind::Blank) {
                after = i;
            }
        }
        const Line& line = lines[after];
        // Only the file's last line can lack a break; it gets one before the new entry.
        const bool lineHasBreak = line.nextBegin > line.end;
        updated = text.substr(0, line.nextBegin) + (lineHasBreak ? "" : eol) + entry + eol +
                  text.substr(line.nextBegin);
    }
    return ReplaceFileAtomically(file, updated);
}

} // namespace kit
