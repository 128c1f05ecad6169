// Cordivo's dialogs for the screenshot command.

#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "cordivo/dialogs/about_dialog.h"
#include "cordivo/dialogs/main_dialog.h"
#include "cordivo/dialogs/program_update_dialog.h"
#include "tools/screenshots/screen_registry.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using kit::screenshots::ScreenContext;
using kit::screenshots::ScreenRegistration;

// A run without a link thread; it lives as long as the command runs.
kit::CordivoRun& SampleRun(const ScreenContext& context, int mode) {
    struct Held {
        kit::LinkSession session;
        kit::LinkResultRouter router;
        kit::CordivoRun run;
    };
    static std::vector<std::unique_ptr<Held>> held;
    auto& sample = *held.emplace_back(std::make_unique<Held>());
    sample.session.programDirectory = context.programDirectory;
    sample.run.commandLine.mode = mode;
    sample.run.session = &sample.session;
    sample.run.router = &sample.router;
    sample.run.post = [](const kit::LinkRequest&) {};
    return sample.run;
}

const ScreenRegistration menu{"cordivo-main", [](const ScreenContext& context) {
                                  auto& run = SampleRun(context, 0);
                                  auto dialog = std::make_unique<kit::CordivoMainDialog>(run);
                                  kit::LinkResultEvent connected({kit::RESULT_CONNECT, 1, 0});
                                  QCoreApplication::sendEvent(dialog.get(), &connected);
                                  return dialog;
                              }};
const ScreenRegistration update{"cordivo-program-update", [](const ScreenContext& context) {
                                    return std::make_unique<kit::ProgramUpdateDialog>(
                                        SampleRun(context, 0));
                                }};

// The exit question exactly as the main dialog asks it (answered "No").
const ScreenRegistration exitQuestion{
    "cordivo-exit-question", [](const ScreenContext& context) -> std::unique_ptr<QWidget> {
        kit::CordivoMainDialog dialog(SampleRun(context, 0));
        kit::LinkResultEvent connected({kit::RESULT_CONNECT, 1, 0});
        QCoreApplication::sendEvent(&dialog, &connected);
        kit::ui::MessageScript asked;
        asked.Answer(kit::ui::MessageAnswer::No);
        dialog.reject();
        return kit::ui::BuildMessageBox(nullptr, asked.shown().at(0));
    }};

// The file dialog that "ﾌｧｲﾙ参照" opens, over a program directory that holds
// two program files. It lives only while it runs, so its picture is kept.
const ScreenRegistration programFileChooser{
    "cordivo-program-file-chooser", [](const ScreenContext& context) -> std::unique_ptr<QWidget> {
        for (const char* name : {"IPCL_V2.ipc", "IPCL_V3.ipc"}) {
            std::ofstream(context.programDirectory + name) << "program";
        }
        kit::ProgramUpdateDialog dialog(SampleRun(context, 0));
        auto picture = std::make_unique<QLabel>();
        kit::ui::ModalScript chooser([&](QDialog& opened) {
            opened.show();
            // Qt fills the file list from a thread of its own.
            const QFileSystemModel* files = opened.findChild<QFileSystemModel*>();
            const QString folder = QString::fromStdString(context.programDirectory);
            const QDeadlineTimer deadline(2000);
            while (files != nullptr && files->rowCount(files->index(folder)) < 2 &&
                   !deadline.hasExpired()) {
                QApplication::processEvents();
                QThread::msleep(10);
            }
            QApplication::processEvents();
            picture->setPixmap(opened.grab());
            picture->setFixedSize(opened.size()); // a window is otherwise kept to 2/3 of the screen
            picture->setWindowTitle(opened.windowTitle());
            opened.hide();
            return static_cast<int>(QDialog::Rejected);
        });
        dialog.findChild<QPushButton*>(QStringLiteral("id1018"))->click();
        return picture;
    }};
const ScreenRegistration about{"cordivo-about", [](const ScreenContext&) {
                                   return std::make_unique<kit::CordivoAboutDialog>();
                               }};

} // namespace
