#pragma once

// A command of skyvane-cli that runs more than one request: it names the
// requests to post at the start and after each result, and its exit code once
// it is done. Progress texts go straight to the standard error.

#include "skyvane/cli/cli_options.h"
#include "skyvane/forms/encryption_key.h"
#include "skyvane/operations/message_block.h"

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace skyvane::cli {

struct SessionStep {
    std::vector<MessageBlockPtr> posts;
    std::optional<int> exitCode; // set once the command is done
};

class Session {
public:
    virtual ~Session() = default;
    virtual SessionStep Begin() = 0;
    virtual SessionStep OnResult(const MessageBlock& result) = 0;
};

// The session of a command that runs a batch; nullptr for the commands of one
// request. `random` draws the words of a generated key.
std::unique_ptr<Session> MakeBatchSession(const Options& options, std::ostream& out,
                                          std::ostream& err, RandomWord random);

} // namespace skyvane::cli
