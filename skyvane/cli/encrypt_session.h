#pragma once

// "skyvane-cli encrypt": the encryption-type page's batch from the command
// line. It searches as the page does, selects the rows whose IP is listed,
// applies the page's band mode, type offer, selection and key checks, runs
// the batch with the page's rules and prints one line per selected row
// ("IP kind OK|NG", "-" for a row the batch did not reach, such as a device of
// kind "--", which the page does not set). A generated key is printed once,
// before the batch, so the installer can note it.
//
// Exit codes: 0 every row OK; 1 the batch stopped, a row is NG or the search
// failed ("<id> <text>" on the standard error); 2 a usage the page would
// refuse (a band or type it would not offer, a refused selection or key).

#include "skyvane/cli/batch_output.h"
#include "skyvane/cli/cli_session.h"
#include "skyvane/cli/encrypt_options.h"
#include "skyvane/forms/batch_queue.h"

#include <ostream>
#include <string>
#include <vector>

namespace skyvane::cli {

class EncryptSession : public Session {
public:
    // `width`: blocks of the batch at once.
    EncryptSession(EncryptOptions options, std::ostream& out, std::ostream& err, RandomWord random,
                   std::size_t width = 1);

    SessionStep Begin() override;
    SessionStep OnResult(const MessageBlock& result) override;

private:
    SessionStep OnSearch(const MessageBlock& result);

    EncryptOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    BatchOutput output_;
    RandomWord random_;
    BatchQueue batch_;
};

} // namespace skyvane::cli
