#pragma once

// The automatic registration page's jobs from the command line:
//   skyvane-cli [--settings FILE] [--verbose] autoreg --select IP
//   skyvane-cli [--settings FILE] [--verbose] acl --select IP[,IP...]
// Each searches as the page does, selects the rows whose IP is listed (the
// handset or station and the access points for "acl"), applies the page's
// checks and runs the batch with the page's rules, printing one line per
// access point of the batch ("IP kind OK|NG", "-" for one the batch did not
// reach).
//
// Exit codes: 0 every access point OK; 1 the batch stopped, one is NG or the
// search failed ("<id> <text>" on the standard error); 2 a selection the page
// would refuse (its message on the standard error) or a bad command line.

#include "skyvane/cli/command_runner.h"
#include "skyvane/forms/batch_queue.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

class QCoreApplication;

namespace skyvane::cli {

int RunRegistrationCommand(QCoreApplication& app, const CommandLine& commandLine);

// The IPs of "--select IP[,IP...]", the only option these commands take;
// std::nullopt when the rest of the command line is anything else.
std::optional<std::vector<std::string>> ParseSelection(const std::vector<std::string>& rest);

// The search, then the batch, as the page runs them.
class RegistrationSession {
public:
    enum class Job { AutoRegister, Acl };
    RegistrationSession(Job job, std::vector<std::string> ips, std::ostream& out,
                        std::ostream& err);

    MessageBlockPtr Begin();
    Reaction OnResult(const MessageBlock& result);

private:
    Reaction OnSearch(const MessageBlock& result);
    Reaction OnBatchResult(const MessageBlock& result);
    void Message(int messageId);
    Reaction Fail(int messageId, int exitCode);
    static Reaction Post(std::vector<BatchPost> posts);

    Job job_;
    std::vector<std::string> ips_;
    std::ostream& out_;
    std::ostream& err_;
    BatchQueue batch_;
    bool anyFailed_ = false;
};

} // namespace skyvane::cli
