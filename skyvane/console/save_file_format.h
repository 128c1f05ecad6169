#pragma once

// The texts of a settings save: the command list taken from Skyvane.dlf, the
// save file's header and the part of each console answer the file keeps.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

inline constexpr std::string_view kCommandListFileName = "Skyvane.dlf";

// The section marker of a device kind: "AP_V200" for the newer access points
// (8), "APST_V100" for every other kind.
std::string_view CommandSectionMarker(int deviceKind);

// The commands between the line that contains the kind's marker and the next
// such line (or the end of the file), each line without its line end.
// std::nullopt when the marker is missing or a command is longer than a
// console line can carry; an empty list when the section holds no command.
std::optional<std::vector<std::string>> ReadCommandSection(std::string_view fileBytes,
                                                           int deviceKind);

// The six header lines: a restore disables encryption first and puts the
// login password back.
std::string SaveFileHeader(std::string_view loginPassword);

// What one complete answer adds to the save file: its complete lines (the
// unfinished last line, the prompt, is dropped), without the first line that
// says "Aged STA(Deauth):", then an empty line. Lines end with CR LF.
std::string SaveTranscript(std::string_view answer);

} // namespace skyvane
