/*
 * Shows the stop box only outside the automatic modes, and sets the run's end flag in every case.
 */
#include "cordivo/dialogs/run_failure.h"

#include "common/ui/message_box.h"

namespace kit {

void FailRun(QWidget* parent, CordivoRun& run, std::string_view cp932Text) {
    if (!run.commandLine.automatic()) {
        ui::ShowStop(parent, cp932Text);
    }
    run.endFlag = 1;
}

} // namespace kit
