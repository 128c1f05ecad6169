/*
 * Wires the launcher's buttons and window-menu entry to its actions. Skyvane is started with the
 * dialog hidden, and a timer polls for its exit before the dialog is shown again. Cordivo is
 * handed to kit::ui::RunSiblingWhileHidden. The settings and version dialogs run modally. The
 * shared settings are held by reference, loaded in the constructor and loaded again before each
 * settings dialog, so the object must outlive this dialog.
 */
#include "trelliq/launcher_dialog.h"

#include "common/qt/qt_text.h"
#include "common/ui/control_id.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "trelliq/launch_commands.h"
#include "trelliq/launcher_settings_dialog.h"
#include "trelliq/trelliq_strings.h"
#include "trelliq/version_dialog.h"
#include "ui_launcher_dialog.h"

#include <QIcon>
#include <QMenu>

namespace trelliq {

LauncherDialog::LauncherDialog(kit::SharedSettings& settings, QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::LauncherDialog>()), settings_(settings) {
    ui_->setupUi(this);
    FinishTemplate();
    setWindowIcon(QIcon(QStringLiteral(":/trelliq/icon128.png")));

    // The version entry is added to the window menu only when the strings give it text; an empty
    // text leaves the menu unchanged, and the version button is then the only way to the dialog.
    if (const auto& item = TrelliqStrings().Text(kVersionMenuItem); !item.empty()) {
        windowMenu()->addSeparator();
        auto* version = windowMenu()->addAction(kit::ToQString(item));
        version->setObjectName(QStringLiteral("versionAction"));
        version->setProperty(kit::ui::kControlIdProperty, 16);
        connect(version, &QAction::triggered, this, &LauncherDialog::OpenVersion);
    }

    connect(ui_->wirelessDevicesButton, &QPushButton::clicked, this, &LauncherDialog::StartSkyvane);
    connect(ui_->cordlessSettingsButton, &QPushButton::clicked, this,
            &LauncherDialog::StartCordivo);
    connect(ui_->environmentSettingsButton, &QPushButton::clicked, this,
            &LauncherDialog::OpenSettings);
    connect(ui_->versionButton, &QPushButton::clicked, this, &LauncherDialog::OpenVersion);
    connect(ui_->exitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&skyvanePoll_, &QTimer::timeout, this, &LauncherDialog::PollSkyvane);

    // Loading comes after every connection is made, so a failed load only shows the stop message
    // and the dialog still opens with whatever values settings_ held.
    if (!kit::LoadSharedSettings(kit::SettingsProgram::Trelliq, settings_)) {
        kit::ui::ShowStop(this, TrelliqStrings().Text(kSettingsFileInvalid));
    }
}

LauncherDialog::~LauncherDialog() = default;

void LauncherDialog::StartSkyvane() {
    // Hiding comes first; if Start fails, the dialog is shown again at once and the poll timer
    // never starts.
    hide();
    if (!skyvane_.Start(settings_.programDirectory, kSkyvaneCommand.baseName,
                        kSkyvaneCommand.arguments)) {
        show(); // nothing to wait for; no message
        return;
    }
    skyvanePoll_.start(kSkyvanePollMs);
}

void LauncherDialog::PollSkyvane() {
    // Checked every kSkyvanePollMs (100 ms); once the end is seen, the timer stops so the dialog
    // is shown only once.
    if (skyvane_.PollEnd()) {
        skyvanePoll_.stop();
        show();
    }
}

void LauncherDialog::StartCordivo() {
    kit::ui::RunSiblingWhileHidden(*this, settings_.programDirectory, kCordivoCommand.baseName,
                                   kCordivoCommand.arguments);
}

void LauncherDialog::OpenSettings() {
    // A file that fails the checks leaves the values held so far in the dialog.
    kit::LoadSharedSettings(kit::SettingsProgram::Trelliq, settings_);
    LauncherSettingsDialog dialog(settings_, this);
    kit::ui::RunModal(dialog);
}

void LauncherDialog::OpenVersion() {
    VersionDialog dialog(this);
    kit::ui::RunModal(dialog);
}

} // namespace trelliq
