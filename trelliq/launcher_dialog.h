#pragma once

// The launcher's main dialog (template 102): starts Skyvane or Cordivo from
// the program directory, opens the environment settings and the version
// dialog. While a started program runs the launcher is hidden.

#include "common/settings/shared_settings.h"
#include "common/ui/kit_dialog.h"
#include "common/ui/sibling_process.h"

#include <QTimer>
#include <memory>

namespace Ui {
class LauncherDialog;
}

namespace trelliq {

class LauncherDialog : public kit::ui::KitDialog {
    Q_OBJECT

public:
    // `settings` has its file located; the dialog loads it and shows message
    // 102 when the file fails the checks.
    explicit LauncherDialog(kit::SharedSettings& settings, QWidget* parent = nullptr);
    ~LauncherDialog() override;

private:
    void StartSkyvane();
    void PollSkyvane();
    void StartCordivo();
    void OpenSettings();
    void OpenVersion();

    std::unique_ptr<Ui::LauncherDialog> ui_;
    kit::SharedSettings& settings_;
    kit::ui::SiblingProcess skyvane_;
    QTimer skyvanePoll_; // timer 1: polls the started Skyvane's exit
};

} // namespace trelliq
