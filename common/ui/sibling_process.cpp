#include "common/ui/sibling_process.h"

#include "common/platform/exit_code.h"
#include "common/platform/program_directory.h"
#include "common/qt/qt_text.h"

#include <QCoreApplication>
#include <QWidget>
#include <filesystem>

namespace kit::ui {

QString SiblingProgramPath(const std::filesystem::path& programDirectory,
                           std::string_view baseName) {
    return ToQString(programDirectory / ProgramFileName(baseName));
}

QStringList SiblingArguments(const CommandArguments& arguments) {
    QStringList list;
    for (const auto& argument : arguments) {
        list.append(std::visit([](const auto& value) { return ToQString(value); }, argument));
    }
    return list;
}

SiblingProcess::SiblingProcess() {
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
}

bool SiblingProcess::Start(const std::filesystem::path& programDirectory,
                           std::string_view baseName, const CommandArguments& arguments) {
    process_.start(SiblingProgramPath(programDirectory, baseName), SiblingArguments(arguments));
    started_ = process_.waitForStarted(-1);
    return started_;
}

std::optional<int> SiblingProcess::PollExitCode() {
    if (!started_ || (process_.state() != QProcess::NotRunning && !process_.waitForFinished(0))) {
        return std::nullopt;
    }
    return SignedExitCode(process_.exitCode());
}

std::optional<int> SiblingProcess::WaitForExitCode() {
    if (process_.state() == QProcess::Running) {
        process_.waitForFinished(-1);
    }
    return PollExitCode();
}

std::optional<int> RunSiblingAndWait(const std::filesystem::path& programDirectory,
                                     std::string_view baseName, const CommandArguments& arguments) {
    SiblingProcess process;
    if (!process.Start(programDirectory, baseName, arguments)) {
        return std::nullopt;
    }
    return process.WaitForExitCode();
}

std::optional<int> RunSiblingWhileHidden(QWidget& window,
                                         const std::filesystem::path& programDirectory,
                                         std::string_view baseName,
                                         const CommandArguments& arguments) {
    window.hide();
    // Let the window system take the window away before this thread blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto exitCode = RunSiblingAndWait(programDirectory, baseName, arguments);
    window.show();
    return exitCode;
}

} // namespace kit::ui
