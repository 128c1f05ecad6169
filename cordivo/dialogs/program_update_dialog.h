#pragma once

// The program update dialog "バージョンアップ" (template 139): sends one ".ipc"
// program file to the handset (kind 6). Opened from the main dialog in the
// interactive modes; in mode 2 it runs by itself with the file of the
// command line and ends with the outcome.

#include "common/ui/kit_dialog.h"
#include "cordivo/dialogs/cordivo_run.h"

#include <memory>

namespace Ui {
class ProgramUpdateDialog;
}

namespace kit {

class ProgramUpdateDialog : public ui::KitDialog {
    Q_OBJECT

public:
    ProgramUpdateDialog(CordivoRun& run, QWidget* parent = nullptr);
    ~ProgramUpdateDialog() override;

    // Ends the dialog, unless a send runs: then only its result ends it (a
    // close of the window is refused). In mode 2 the run fails unless the
    // program was sent.
    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    void AutomaticStart();
    void ChooseFile();
    void Update();
    void OnResult(const LinkResult& result);
    void StartSend();

    std::unique_ptr<Ui::ProgramUpdateDialog> ui_;
    CordivoRun& run_;
    bool sending_ = false;
    bool sent_ = false; // the handset took the program
};

} // namespace kit
