#pragma once

// What every batch command of skyvane-cli shares: the rows it selects by IP
// after its search, its messages, one line per selected row, printed once its
// outcome is final ("IP kind OK|NG"; "IP kind -" for a row the batch never
// reached: one a stopped batch discarded or one it had no block for) and its
// exit code: 0 every row OK; 1 the batch stopped, a row is NG or not reached,
// or the search failed ("<id> <text>" on the standard error); 2 a usage the
// page would refuse.

#include "skyvane/cli/cli_session.h"
#include "skyvane/forms/batch_queue.h"
#include "skyvane/forms/device_choice.h"

#include <ostream>
#include <string>
#include <vector>

namespace skyvane::cli {

class BatchOutput {
public:
    BatchOutput(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // "<id> <text>" on the standard error.
    void Message(int messageId);
    // Ends the command with `messageId` and `exitCode`.
    SessionStep Refuse(int messageId, int exitCode);
    // Ends the command with a usage error (2).
    SessionStep Usage(const std::string& text);
    // The progress text of a batch, on the standard error.
    void Progress(int messageId);

    // The search result's rows whose IP texts are `ips`, in list order; a
    // missing one ends the command with 106.
    std::optional<SessionStep> Select(const MessageBlock& searchResult,
                                      const std::vector<std::string>& ips, DeviceListModel& list,
                                      SelectedRows& selected);

    // A row done outside the worker (a handset through Cordivo).
    void Mark(const std::string& ip, const std::string& kind, bool ok);
    // A selected row the batch has no block for: "-" when the batch ends.
    void Skip(BatchRow row);
    // A row a stopped batch did not reach.
    void NotReached(const std::string& ip, const std::string& kind);
    // The blocks to post.
    static SessionStep Post(std::vector<BatchPost> posts);
    // A result of the batch: the row's line, then the next blocks or the end.
    SessionStep Follow(BatchQueue& batch, const MessageBlock& result);
    // The end of a batch that had nothing (more) to post.
    SessionStep Finish();

private:
    void PrintSkipped();

    std::ostream& out_;
    std::ostream& err_;
    bool anyFailed_ = false;
    std::vector<BatchRow> skipped_;
    std::vector<int> shownMessages_; // failure messages printed so far
};

} // namespace skyvane::cli
