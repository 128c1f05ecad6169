#pragma once

// What skyvane-cli's diagram and report commands share while the diagram run
// collects both bands: its start with the progress line on the standard
// error, each next block, and a failure's "<number> <message>" (exit code 1).

#include "skyvane/cli/cli_session.h"
#include "skyvane/forms/diagram_run.h"

#include <optional>
#include <ostream>

namespace skyvane::cli {

SessionStep StartDiagramRun(DiagramRun& run, std::ostream& err);

// The step to take for `outcome`, what the run made of a result; nullopt
// once the run has ended well and the command takes it from there.
std::optional<SessionStep> DiagramRunStep(std::optional<DiagramRun::Outcome>& outcome,
                                          std::ostream& err);

} // namespace skyvane::cli
