#include "skyvane/cli/batch_output.h"

#include "common/text/cp932.h"
#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane::cli {

void BatchOutput::Message(int messageId) {
    err_ << messageId << ' ' << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(messageId)) << '\n';
}

SessionStep BatchOutput::Refuse(int messageId, int exitCode) {
    Message(messageId);
    return {{}, exitCode};
}

SessionStep BatchOutput::Usage(const std::string& text) {
    err_ << "skyvane-cli: " << text << '\n';
    return {{}, 2};
}

void BatchOutput::Progress(int messageId) {
    err_ << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(messageId)) << '\n';
}

std::optional<SessionStep> BatchOutput::Select(const MessageBlock& searchResult,
                                               const std::vector<std::string>& ips,
                                               DeviceListModel& list, SelectedRows& selected) {
    if (!searchResult.ok)
        return Refuse(searchResult.messageId, 1);
    if (!list.Fill(searchResult.devices))
        return Refuse(msg::kCheckConnection, 1);
    for (const std::string& ip : ips) {
        const auto row = std::find_if(list.rows().begin(), list.rows().end(),
                                      [&ip](const DeviceRow& r) { return r[kColumnIp] == ip; });
        if (row == list.rows().end()) {
            err_ << "skyvane-cli: no device answered the search at " << ip << '\n';
            return Refuse(msg::kCheckConnection, 1);
        }
        selected.push_back(&*row);
    }
    // The page's selection runs in list order.
    std::sort(selected.begin(), selected.end());
    return std::nullopt;
}

void BatchOutput::Mark(const std::string& ip, const std::string& kind, bool ok) {
    out_ << ip << ' ' << kind << ' ' << (ok ? "OK" : "NG") << std::endl;
    anyFailed_ = anyFailed_ || !ok;
}

void BatchOutput::NotReached(const std::string& ip, const std::string& kind) {
    out_ << ip << ' ' << kind << " -" << std::endl;
}

SessionStep BatchOutput::Post(std::vector<BatchPost> posts) {
    SessionStep step;
    for (BatchPost& post : posts)
        step.posts.push_back(std::move(post.block));
    return step;
}

SessionStep BatchOutput::Follow(BatchQueue& batch, const MessageBlock& result) {
    BatchStep step = batch.OnResult(result);
    if (step.mark) {
        Mark(step.mark->ip, step.mark->kind, step.ok);
        if (!step.ok)
            Message(result.messageId);
    }
    // A parallel batch's confirmation: the access points not seen after their restart.
    for (const BatchRow& row : step.confirmedNg)
        Mark(row.ip, row.kind, false);
    if (!step.confirmedNg.empty())
        Message(result.messageId);
    switch (step.outcome) {
    case BatchStep::Outcome::Continue:
        return Post(std::move(step.posts));
    case BatchStep::Outcome::Finished:
        return Finish();
    case BatchStep::Outcome::Stopped:
        for (const BatchRow& row : step.discarded)
            out_ << row.ip << ' ' << row.kind << " -" << std::endl;
        if (!step.mark && step.confirmedNg.empty())
            Message(step.messageId);
        return {{}, 1};
    case BatchStep::Outcome::Ignored:
        break;
    }
    return {};
}

SessionStep BatchOutput::Finish() const {
    return {{}, anyFailed_ ? 1 : 0};
}

} // namespace skyvane::cli
