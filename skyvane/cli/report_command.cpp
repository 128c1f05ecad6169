/*
 * Writes the site report once the diagram run is over. Begin starts the run, and each result goes
 * to run_. Only when DiagramRunStep gives no step is the report built from the run's bands and
 * saved.
 */
#include "skyvane/cli/report_command.h"

#include "common/platform/path_text.h"
#include "common/text/cp932.h"
#include "skyvane/cli/diagram_run_steps.h"
#include "skyvane/drawing/site_report.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane::cli {

SessionStep ReportSession::Begin() {
    return StartDiagramRun(run_, err_);
}

SessionStep ReportSession::OnResult(const MessageBlock& result) {
    auto outcome = run_.OnResult(result);
    // A step from DiagramRunStep is returned as it is; the report is built only when it gives
    // none.
    if (auto step = DiagramRunStep(outcome, err_))
        return std::move(*step);
    SessionStep step;
    SiteReport report;
    report.made = QDateTime::currentDateTime();
    report.interfaces = interfaces_;
    report.devices = DevicesOfBands(run_.Bands());
    for (const DeviceRecord& device : report.devices)
        report.saved.push_back(ReadSavedSettings(device, programFolder_));
    report.picture = LayOutDiagram(run_.Bands());
    // A save failure prints the error text and ends with exit code 1; on success the file's path
    // goes to standard output and the exit code is 0.
    if (const auto error = SaveReport(report, file_)) {
        err_ << error->toStdString() << '\n';
        step.exitCode = 1;
        return step;
    }
    out_ << kit::PathToUtf8(file_) << '\n' << std::flush;
    step.exitCode = 0;
    return step;
}

} // namespace skyvane::cli
