#pragma once

// Cordivo's command line. Only the first character of the first argument
// chooses the mode; the other arguments are positional and each mode reads
// the ones it needs (missing ones are empty texts):
//   0 (no argument or any other character): serial link, interactive menu
//   1 address:                    LAN link, interactive menu
//   2 address path name:          LAN, update the handset's program, end
//   3 address identifier:         LAN, save the handset's settings, end
//   4 address data-file-path:     LAN, write a saved folder back, end

#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct CordivoCommandLine {
    int mode = 0;
    std::string handsetAddress; // 2nd argument (modes 1 to 4)
    std::string third;          // mode 2: program file path; 3: identifier; 4: data file path
    std::string fourth;         // mode 2: the program file's name on the handset

    bool serialLink() const { return mode == 0; }
    // Modes 2 to 4 run one job by themselves with the main window minimised.
    bool automatic() const { return mode >= 2; }

    bool operator==(const CordivoCommandLine&) const = default;
};

// `arguments` without the program name, as CP932 texts.
CordivoCommandLine ParseCordivoCommandLine(const std::vector<std::string>& arguments);

// Mode 4: the folder part of a data file's path, up to and including the
// last separator ("\" or "/"); empty when there is none.
std::string DataFolderOf(std::string_view dataFilePath);

// The process's exit code: 1 for a run that ended well, -2 otherwise (on
// POSIX the caller reads the status 254 back as -2).
constexpr int CordivoExitCode(int endFlag) {
    return endFlag == 0 ? 1 : -2;
}

} // namespace kit
