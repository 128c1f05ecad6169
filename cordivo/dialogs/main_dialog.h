#pragma once

// Cordivo's main dialog "ＩＰコードレス設定メニュー" (template 102). It logs in to
// the handset as soon as it opens; in the interactive modes it then offers
// the settings dialogs, in the automatic modes it runs one job by itself and
// logs out. Escape, the exit button and closing the window ask before
// logging out; Enter presses the focused button. Results of the link arrive while it is the current
// result window.

#include "common/ui/kit_dialog.h"
#include "cordivo/dialogs/cordivo_run.h"

#include <memory>

namespace Ui {
class CordivoMainDialog;
}

namespace kit {

class CordivoMainDialog : public ui::KitDialog {
    Q_OBJECT

public:
    explicit CordivoMainDialog(CordivoRun& run, QWidget* parent = nullptr);
    ~CordivoMainDialog() override;

    // The exit question; on Yes the logout starts.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnResult(const LinkResult& result);
    void RunAutomaticJob();
    void OpenProgramUpdate();
    void OpenSaveUpdate();
    void OpenAbout();
    // Runs a dialog of the menu (a settings dialog, the program update)
    // modally, then resumes the menu, or ends when the dialog lost the run.
    void RunFromMenu(QDialog& dialog);
    // After a dialog opened from here has returned.
    void Resume();
    void EnableButtons(bool enabled);
    void End();

    std::unique_ptr<Ui::CordivoMainDialog> ui_;
    CordivoRun& run_;
    bool interactive_;
};

} // namespace kit
