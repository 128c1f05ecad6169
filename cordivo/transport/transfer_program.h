#pragma once

// Starts one of the transfer programs ("Winlrz", "Winsz") that move a file
// body over the serial port, and waits for it: the program gets the port name
// and the file's path as its two arguments (no shell), its exit code is
// polled every 10 ms, 1 is success, and after 18000 polls (about three
// minutes) a program that still runs is terminated and counts as failed.

#include <QString>
#include <chrono>

namespace kit {

struct TransferProgramLimits {
    std::chrono::milliseconds pollInterval{10};
    int pollLimit = 18000;
};

// True only when the program ran and exited with code 1.
bool RunTransferProgram(const QString& program, const QString& portName, const QString& filePath,
                        const TransferProgramLimits& limits = {});

} // namespace kit
