/*
 * Holds the steps the diagram and report commands share while the diagram run works.
 * StartDiagramRun posts the run's first block after the progress line. DiagramRunStep turns each
 * outcome into a further post, a failure exit, or nullopt once the run has ended well.
 */
#include "skyvane/cli/diagram_run_steps.h"

#include "common/text/cp932.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane::cli {

SessionStep StartDiagramRun(DiagramRun& run, std::ostream& err) {
    err << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kCollectingConnections)) << '\n';
    SessionStep step;
    step.posts.push_back(run.Start());
    return step;
}

std::optional<SessionStep> DiagramRunStep(std::optional<DiagramRun::Outcome>& outcome,
                                          std::ostream& err) {
    SessionStep step;
    // The result was not the run's, so an empty step keeps the session waiting.
    if (!outcome)
        return step; // not the run's result
    if (outcome->next) {
        step.posts.push_back(std::move(outcome->next));
        return step;
    }
    // With no next block, a nonzero message means failure; the run has ended well only when the
    // message is 0.
    if (outcome->message != 0) {
        err << outcome->message << ' '
            << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(outcome->message)) << '\n';
        step.exitCode = 1;
        return step;
    }
    return std::nullopt;
}

} // namespace skyvane::cli
