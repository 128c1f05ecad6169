#pragma once

// "skyvane-cli options save|update|firmware": the options page's batches from
// the command line. It searches as the page does, selects the rows whose IP
// is listed, applies the page's name rule and row mixes, hands the handsets
// to Cordivo first (one after the other, each waited for: one link per
// Cordivo run) and then runs the other rows on the batch queue, `width` at
// once, with the page's stop rules. Output and exit
// codes are those of every batch command (batch_output.h); a handset's line
// is "IP IPCL OK" when Cordivo ended with a code that is not negative, else
// "IP IPCL NG" followed by why on the standard error (not started, its
// failure code, a crash). A Ctrl-C while Cordivo runs stops the batch once
// that Cordivo has ended: the rows not reached get "-", the command ends
// with 118.

#include "common/settings/shared_settings.h"
#include "skyvane/cli/batch_output.h"
#include "skyvane/cli/cli_session.h"
#include "skyvane/cli/options_command.h"
#include "skyvane/forms/batch_queue.h"

#include <ostream>

namespace skyvane::cli {

class OptionsSession : public Session {
public:
    OptionsSession(OptionsCommand command, const kit::SharedSettings& settings,
                   CordivoRunner runCordivo, std::ostream& out, std::ostream& err,
                   std::size_t width = 1);

    SessionStep Begin() override;
    SessionStep OnResult(const MessageBlock& result) override;

private:
    SessionStep OnSearch(const MessageBlock& result);
    OptionsBatch Plan(const SelectedRows& selected);

    OptionsCommand command_;
    kit::SharedSettings settings_;
    CordivoRunner runCordivo_;
    BatchOutput output_;
    BatchQueue batch_;
};

} // namespace skyvane::cli
