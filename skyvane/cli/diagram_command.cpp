/*
 * Runs the connection diagram command. The start and each result go through the run steps shared
 * with the report command. Only after a successful run does DiagramSession print the text and lay
 * out and save each picture that was asked for.
 */
#include "skyvane/cli/diagram_command.h"

#include "common/text/cp932.h"
#include "skyvane/cli/diagram_run_steps.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane::cli {

// Each CR LF becomes LF by dropping the CR, and a CR on its own is kept. The result always ends
// with a newline: "a\r\nb" gives "a\nb\n", and empty text gives "\n".
std::string DiagramOutput(const std::string& cp932Text) {
    std::string text;
    const std::string utf8 = kit::Cp932ToUtf8Lossy(cp932Text);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue; // the LF of the pair ends the line
        text += utf8[i];
    }
    if (text.empty() || text.back() != '\n')
        text += '\n';
    return text;
}

SessionStep DiagramSession::Begin() {
    return StartDiagramRun(run_, err_);
}

SessionStep DiagramSession::OnResult(const MessageBlock& result) {
    auto outcome = run_.OnResult(result);
    // A step is returned while the run goes on or after it fails; control only goes past here
    // after a successful run.
    if (auto step = DiagramRunStep(outcome, err_))
        return std::move(*step);
    out_ << DiagramOutput(outcome->shown.value_or(std::string())) << std::flush;
    SessionStep step;
    step.exitCode = 0;
    if (pictures_.empty())
        return step;
    // The picture is laid out once and saved in each format. A file that fails sets exit code 1,
    // but the remaining files are still written.
    const DiagramPicture picture = LayOutDiagram(run_.Bands());
    for (const auto& [format, file] : pictures_) {
        if (const auto error = SaveDiagram(picture, file, format)) {
            err_ << error->toStdString() << '\n';
            step.exitCode = 1;
        }
    }
    return step;
}

} // namespace skyvane::cli
