#pragma once

// Cordivo's command line. Only the first character of the first argument
// chooses the mode; the other arguments are positional and each mode reads
// the ones it needs (missing ones are empty):
//   0 (no argument or any other character): serial link, interactive menu
//   1 address:                    LAN link, interactive menu
//   2 address path name:          LAN, update the handset's program, end
//   3 address identifier:         LAN, save the handset's settings, end
//   4 address data-file-path:     LAN, write a saved folder back, end

#include <filesystem>
#include <string>
#include <vector>

namespace kit {

struct CordivoCommandLine {
    int mode = 0;
    std::string handsetAddress;  // 2nd argument (modes 1 to 4)
    std::filesystem::path file;  // 3rd argument: mode 2 the program file, 4 a saved data file
    std::string identifier;      // 3rd argument of mode 3
    std::string handsetFileName; // 4th argument of mode 2: the program file's name on the handset

    bool serialLink() const { return mode == 0; }
    // Modes 2 to 4 run one job by themselves with the main window minimised.
    bool automatic() const { return mode >= 2; }

    bool operator==(const CordivoCommandLine&) const = default;
};

// `arguments` without the program name, as the system hands them over. A path
// is taken whole; a text becomes CP932, where a character CP932 cannot hold
// becomes kNoCp932Form, which every check of such a text refuses.
CordivoCommandLine ParseCordivoCommandLine(const std::vector<std::u16string>& arguments);

// Cordivo's exit codes: 1 for a run that ended well, -2 for one that failed
// (on POSIX the caller reads the status 254 back as -2).
inline constexpr int kCordivoExitSucceeded = 1;
inline constexpr int kCordivoExitFailed = -2;

// The exit code of a run from its end flag, which a failure sets to 1: 0
// gives kCordivoExitSucceeded, any other value kCordivoExitFailed.
constexpr int ExitCodeForEndFlag(int endFlag) {
    return endFlag == 0 ? kCordivoExitSucceeded : kCordivoExitFailed;
}

} // namespace kit
