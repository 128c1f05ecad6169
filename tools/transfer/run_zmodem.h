#pragma once

// Runs lrzsz's "rz" or "sz" (no shell) with its standard input and output
// connected to the serial line through this process, and waits for it. The child dies with the
// transfer program, so a transfer program that Cordivo terminates leaves nothing holding the line.

#include <string>
#include <vector>

namespace kit::transfer {

// From now on SIGTERM and SIGINT stop a running transfer: RunZmodem ends the
// program and returns false, so the caller can tidy up before it exits.
void StopOnTermination();

// True when the program ran and exited with status 0. `workDirectory` is the
// child's current directory when not empty.
bool RunZmodem(const std::vector<std::string>& arguments, int lineFd,
               const std::string& workDirectory = {});

} // namespace kit::transfer
