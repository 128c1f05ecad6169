// Skyvane: finds the wireless access points, stations and IP cordless
// handsets on the LAN and sets them up.

#include "common/settings/shared_settings.h"
#include "common/ui/japanese_qt_texts.h"
#include "skyvane/forms/batch_width.h"
#include "skyvane/pages/device_images.h"
#include "skyvane/pages/main_frame.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kit::ui::UseJapaneseQtTexts();
    QApplication::setApplicationName(QStringLiteral("Skyvane"));
    QApplication::setApplicationVersion(QStringLiteral(SKYVANE_VERSION));
    QApplication::setWindowIcon(skyvane::ProgramIcon());

    // Values that fail Skyvane's checks are ignored as a whole, silently.
    kit::SharedSettings settings = kit::InitialSharedSettings(kit::SettingsProgram::Skyvane);
    kit::LocateSettingsFile(settings);
    kit::LoadSharedSettings(kit::SettingsProgram::Skyvane, settings);

    skyvane::WorkerConfig config;
    config.discoveryPort = static_cast<quint16>(settings.port);
    skyvane::CMainFrame frame(settings, std::make_unique<skyvane::ThreadWorkerLink>(
                                            config, skyvane::ReadBatchWidth(settings.file)));
    if (!frame.Start())
        return 1;
    frame.show();
    return QApplication::exec();
}
