/*
 * Turns a batch's results into skyvane-cli output. Select picks rows by IP, Follow writes each
 * row's line and its failure messages, and Finish or a stopped outcome writes the skipped rows and
 * picks the exit code. anyFailed_ gathers NG and skipped rows across calls, and shownMessages_
 * keeps a stopped batch from repeating a message.
 */
#include "skyvane/cli/batch_output.h"

#include "common/text/cp932.h"
#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane::cli {

void BatchOutput::Message(int messageId) {
    // Recorded so that a stopped batch does not print the same message a second time.
    shownMessages_.push_back(messageId);
    err_ << messageId << ' ' << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(messageId)) << '\n';
}

SessionStep BatchOutput::Refuse(int messageId, int exitCode) {
    Message(messageId);
    // No blocks to post, only the exit code.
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
    // A failed search ends the command with its own message.
    if (!searchResult.ok)
        return Refuse(searchResult.messageId, 1);
    if (!list.Fill(searchResult.devices))
        return Refuse(msg::kCheckConnection, 1);
    for (const std::string& ip : ips) {
        // Matches the IP column text exactly; a duplicated IP selects the same row twice.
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
    // A single NG is enough to make Finish exit with 1.
    anyFailed_ = anyFailed_ || !ok;
}

void BatchOutput::Skip(BatchRow row) {
    skipped_.push_back(std::move(row));
}

void BatchOutput::PrintSkipped() {
    for (const BatchRow& row : skipped_)
        out_ << row.ip << ' ' << row.kind << " -" << std::endl;
    // Any skipped row counts as a failure, and clearing the list keeps it from printing again.
    anyFailed_ = anyFailed_ || !skipped_.empty();
    skipped_.clear();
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
    // The lines first, then each failure's message once.
    std::vector<int> messages;
    for (const BatchMark& mark : step.marks) {
        Mark(mark.row.ip, mark.row.kind, mark.ok);
        // Example: two NG rows with message 7 print two lines, then message 7 only once.
        if (!mark.ok &&
            std::find(messages.begin(), messages.end(), mark.messageId) == messages.end())
            messages.push_back(mark.messageId);
    }
    for (const int messageId : messages)
        Message(messageId);
    switch (step.outcome) {
    case BatchStep::Outcome::Continue:
        return Post(std::move(step.posts));
    case BatchStep::Outcome::Finished:
        return Finish();
    case BatchStep::Outcome::Stopped:
        // Rows the batch dropped print as "-" ahead of the rows skipped earlier.
        for (const BatchRow& row : step.discarded)
            out_ << row.ip << ' ' << row.kind << " -" << std::endl;
        PrintSkipped();
        // The stop message is left out when Message already printed it, in this call or an earlier
        // one.
        if (std::find(shownMessages_.begin(), shownMessages_.end(), step.messageId) ==
            shownMessages_.end())
            Message(step.messageId);
        // A stopped batch exits with 1, whatever the earlier rows did.
        return {{}, 1};
    case BatchStep::Outcome::Ignored:
        break;
    }
    // An ignored result gives an empty step.
    return {};
}

SessionStep BatchOutput::Finish() {
    PrintSkipped();
    return {{}, anyFailed_ ? 1 : 0};
}

} // namespace skyvane::cli
