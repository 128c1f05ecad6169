#pragma once

// A command of skyvane-cli that runs more than one request: it names the
// requests to post at the start and after each result, and its exit code once
// it is done. Progress texts go straight to the standard error.

#include "common/platform/command_argument.h"
#include "common/platform/exit_code.h"
#include "common/settings/shared_settings.h"
#include "skyvane/cli/cli_options.h"
#include "skyvane/forms/encryption_key.h"
#include "skyvane/operations/message_block.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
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

// A handset's run of Cordivo: how Cordivo ended, and whether the user asked
// to stop the batch (Ctrl-C) meanwhile. The interrupt does not reach Cordivo,
// which ends its transfer; no further device is started after it.
struct CordivoRun {
    kit::ProgramEnd end;
    bool interrupted = false;
};

// Starts Cordivo from the program directory with these arguments and waits
// until it ends.
using CordivoRunner = std::function<CordivoRun(const kit::CommandArguments&)>;

// What the batch sessions take from the program.
struct SessionTools {
    RandomWord random;                   // draws the words of a generated key
    CordivoRunner runCordivo;            // runs a handset of the options batches
    kit::SharedSettings settings;        // the FTP server of firmware updates; the program folder
    std::vector<std::string> interfaces; // report: the interfaces the search goes out of
};

// The session of a command that runs a batch; nullptr for the commands of one
// request.
std::unique_ptr<Session> MakeBatchSession(const Options& options, std::ostream& out,
                                          std::ostream& err, SessionTools tools);

} // namespace skyvane::cli
