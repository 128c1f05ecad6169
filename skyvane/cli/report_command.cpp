#include "skyvane/cli/report_command.h"

#include "common/platform/path_text.h"
#include "common/text/cp932.h"
#include "skyvane/drawing/site_report.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane::cli {

SessionStep ReportSession::Begin() {
    err_ << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kCollectingConnections)) << '\n';
    SessionStep step;
    step.posts.push_back(run_.Start());
    return step;
}

SessionStep ReportSession::OnResult(const MessageBlock& result) {
    auto outcome = run_.OnResult(result);
    SessionStep step;
    if (!outcome)
        return step;
    if (outcome->next) {
        step.posts.push_back(std::move(outcome->next));
        return step;
    }
    if (outcome->message != 0) {
        err_ << outcome->message << ' '
             << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(outcome->message)) << '\n';
        step.exitCode = 1;
        return step;
    }
    SiteReport report;
    report.made = QDateTime::currentDateTime();
    report.interfaces = interfaces_;
    report.devices = DevicesOfBands(run_.Bands());
    for (const DeviceRecord& device : report.devices)
        report.saved.push_back(ReadSavedSettings(device, programFolder_));
    report.picture = LayOutDiagram(run_.Bands());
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
