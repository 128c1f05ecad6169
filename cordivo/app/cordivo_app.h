#pragma once

// One run of Cordivo: read the command line and the shared settings, start
// the link thread of the mode and wait until it is ready, run the main
// dialog, stop the link thread and report the outcome as the exit code.

#include <string>
#include <vector>

namespace kit {

// `arguments` without the program name, as CP932 texts. Needs a
// QApplication. Returns 1 or -2.
int RunCordivo(const std::vector<std::string>& arguments);

} // namespace kit
