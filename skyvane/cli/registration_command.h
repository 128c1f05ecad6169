#pragma once

// The automatic registration page's jobs from the command line:
//   skyvane-cli [--settings FILE] autoreg --select IP
//   skyvane-cli [--settings FILE] [--parallel N] acl --select IP[,IP...]
// Each searches as the page does, selects the rows whose IP is listed (the
// handset or station and the access points for "acl"), applies the page's
// checks and runs the batch with the page's rules, with the lines and exit
// codes of every batch command (batch_output.h): one line per access point of
// the batch, and exit code 2 for a selection the page would refuse.

#include "skyvane/cli/batch_output.h"
#include "skyvane/forms/batch_queue.h"

#include <ostream>
#include <string>
#include <vector>

namespace skyvane::cli {

// The search, then the batch, as the page runs them.
class RegistrationSession : public Session {
public:
    enum class Job { AutoRegister, Acl };
    // `width`: access points of an ACL batch at once.
    RegistrationSession(Job job, std::vector<std::string> ips, std::ostream& out, std::ostream& err,
                        std::size_t width = 1);

    SessionStep Begin() override;
    SessionStep OnResult(const MessageBlock& result) override;

private:
    SessionStep OnSearch(const MessageBlock& result);

    Job job_;
    std::vector<std::string> ips_;
    BatchOutput output_;
    BatchQueue batch_;
};

} // namespace skyvane::cli
