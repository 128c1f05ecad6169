#pragma once

// skyvane-cli [--settings FILE] [--verbose] diagram: the connection diagram of both bands,
// printed as the diagram page shows it after a successful run (UTF-8, one line
// per CR LF), exit code 0; on a failure "<number> <message>" on stderr and
// exit code 1.

#include "skyvane/cli/command_runner.h"

#include <string>

class QCoreApplication;

namespace skyvane::cli {

int RunDiagramCommand(QCoreApplication& app, const CommandLine& commandLine);

// The page's text as the command prints it.
std::string DiagramOutput(const std::string& cp932Text);

} // namespace skyvane::cli
