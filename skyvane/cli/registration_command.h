#pragma once

// The automatic registration page's jobs from the command line:
//   skyvane-cli [--settings FILE] autoreg --select IP
//   skyvane-cli [--settings FILE] acl --select IP[,IP...]
// Each searches as the page does, selects the rows whose IP is listed (the
// handset or station and the access points for "acl"), applies the page's
// checks and runs the batch with the page's rules, printing one line per
// access point of the batch ("IP kind OK|NG", "-" for one the batch did not
// reach).
//
// Exit codes: 0 every access point OK; 1 the batch stopped, one is NG or the
// search failed ("<id> <text>" on the standard error); 2 a selection the page
// would refuse (its message on the standard error).

#include "skyvane/cli/cli_session.h"
#include "skyvane/forms/batch_queue.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace skyvane::cli {

// The IPs of "IP[,IP...]"; std::nullopt unless each is a dotted address.
std::optional<std::vector<std::string>> ParseSelection(const std::string& list);

// The search, then the batch, as the page runs them.
class RegistrationSession : public Session {
public:
    enum class Job { AutoRegister, Acl };
    RegistrationSession(Job job, std::vector<std::string> ips, std::ostream& out,
                        std::ostream& err);

    SessionStep Begin() override;
    SessionStep OnResult(const MessageBlock& result) override;

private:
    SessionStep OnSearch(const MessageBlock& result);
    SessionStep OnBatchResult(const MessageBlock& result);
    void Message(int messageId);
    SessionStep Fail(int messageId, int exitCode);
    static SessionStep Post(std::vector<BatchPost> posts);

    Job job_;
    std::vector<std::string> ips_;
    std::ostream& out_;
    std::ostream& err_;
    BatchQueue batch_;
    bool anyFailed_ = false;
};

} // namespace skyvane::cli
