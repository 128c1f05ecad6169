/*
 * Builds the texts of a settings save. ReadCommandSection takes the kind's command lines from the
 * list file, SaveFileHeader starts each save file, and SaveTranscript turns each complete console
 * answer into the lines the file keeps.
 */
#include "skyvane/console/save_file_format.h"

#include "skyvane/console/console_line.h"
#include "skyvane/console/setting_key_table.h"

namespace skyvane {

std::string_view CommandSectionMarker(int deviceKind) {
    return deviceKind == 8 ? "AP_V200" : "APST_V100";
}

std::optional<std::vector<std::string>> ReadCommandSection(std::string_view fileBytes,
                                                           int deviceKind) {
    const std::string_view marker = CommandSectionMarker(deviceKind);
    bool inside = false;
    std::vector<std::string> commands;
    for (const std::string_view line : TextLines(fileBytes)) {
        // A first marker line opens the section and a second one closes it; marker lines never
        // become commands themselves.
        if (line.find(marker) != std::string_view::npos) {
            if (inside)
                return commands;
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        // One overlong line rejects the whole section; the line is never cut short.
        if (line.size() > kMaxCommandBytes)
            return std::nullopt;
        commands.emplace_back(line);
    }
    // A missing marker gives no list, while a section that runs to the end of the file is returned
    // as it stands.
    if (!inside)
        return std::nullopt;
    return commands;
}

std::string SaveFileHeader(std::string_view loginPassword) {
    std::string header = "get password\r\nPassword: ";
    header += loginPassword;
    header += "\r\n\r\nget wep\r\nEncryption: Disabled\r\n\r\n";
    return header;
}

std::string SaveTranscript(std::string_view answer) {
    static constexpr std::string_view kAged = "Aged STA(Deauth):";
    std::string out;
    bool agedRemoved = false;
    // Example: "a\r\nAged STA(Deauth): x\r\n-> " gives "a\r\n\r\n": the Aged line leaves nothing
    // before its words and is dropped, and the prompt has no CR LF.
    for (std::size_t start = 0;;) {
        const std::size_t end = answer.find("\r\n", start);
        if (end == std::string_view::npos)
            break; // the unfinished last line: the prompt
        std::string_view line = answer.substr(start, end - start);
        start = end + 2;
        // Only the first Aged line is cut, keeping any text before the words; later ones stay
        // whole.
        if (!agedRemoved) {
            if (const std::size_t aged = line.find(kAged); aged != std::string_view::npos) {
                agedRemoved = true;
                line = line.substr(0, aged);
                if (line.empty())
                    continue;
            }
        }
        out += line;
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}

} // namespace skyvane
