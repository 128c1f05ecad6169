#pragma once

// The environment settings dialog (template 130): edits the shared settings
// held in memory and saves them to the settings file on "更新".

#include "common/settings/shared_settings.h"
#include "common/ui/kit_dialog.h"
#include "trelliq/settings_form.h"

#include <memory>

class QLineEdit;
namespace Ui {
class LauncherSettingsDialog;
}

namespace trelliq {

class LauncherSettingsDialog : public kit::ui::KitDialog {
    Q_OBJECT

public:
    // Shows `settings` as held; "更新" adopts the fields into it and saves.
    explicit LauncherSettingsDialog(kit::SharedSettings& settings, QWidget* parent = nullptr);
    ~LauncherSettingsDialog() override;

private:
    // One row per text field: which form member the edit shows.
    struct TextBinding {
        SettingsField field;
        std::string SettingsForm::*text;
        QLineEdit* edit;
    };
    std::array<TextBinding, 6> TextBindings() const;
    QWidget* FieldWidget(SettingsField field) const;

    void FillSerialPorts();
    void ShowForm(const SettingsForm& form);
    SettingsForm ReadForm() const;
    void Update();

    std::unique_ptr<Ui::LauncherSettingsDialog> ui_;
    kit::SharedSettings& settings_;
};

} // namespace trelliq
