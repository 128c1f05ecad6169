#pragma once

// The run has failed (the handset cannot be reached or the session is lost):
// the user is told in the interactive modes, while the automatic modes report
// through the exit code alone, and the run ends with -2.

#include "cordivo/dialogs/cordivo_run.h"

#include <string_view>

class QWidget;

namespace kit {

// Shows `cp932Text` with the stop icon in modes 0 and 1 and sets the end flag.
// The caller then ends its dialog.
void FailRun(QWidget* parent, CordivoRun& run, std::string_view cp932Text);

} // namespace kit
