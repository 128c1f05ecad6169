#include "common/ui/sibling_process.h"

#include "common/platform/program_directory.h"
#include "common/qt/qt_text.h"
#include "common/ui/process_group.h"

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

SiblingProcess::SiblingProcess(TerminalInterrupt interrupt) {
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    if (interrupt == TerminalInterrupt::Withheld) {
        StartInOwnProcessGroup(process_);
    }
}

bool SiblingProcess::Start(const std::filesystem::path& programDirectory, std::string_view baseName,
                           const CommandArguments& arguments) {
    process_.start(SiblingProgramPath(programDirectory, baseName), SiblingArguments(arguments));
    started_ = process_.waitForStarted(-1);
    return started_;
}

std::optional<ProgramEnd> SiblingProcess::PollEnd() {
    return WaitForEnd(0);
}

std::optional<ProgramEnd> SiblingProcess::WaitForEnd(int timeoutMs) {
    if (!started_) {
        return ProgramEnd{};
    }
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) {
        return std::nullopt;
    }
    // On POSIX a program ended by a signal reports the signal's number as its
    // exit code, which would read as an ordinary (even successful) code.
    if (process_.exitStatus() == QProcess::CrashExit) {
        return ProgramEnd::Crashed();
    }
    return ProgramEnd::Exited(SignedExitCode(process_.exitCode()));
}

ProgramEnd RunSiblingAndWait(const std::filesystem::path& programDirectory,
                             std::string_view baseName, const CommandArguments& arguments) {
    SiblingProcess process;
    if (!process.Start(programDirectory, baseName, arguments)) {
        return {};
    }
    // A wait without limit gives nothing only when the program cannot be
    // waited for; what it did is then unknown.
    const auto end = process.WaitForEnd();
    return end ? *end : ProgramEnd::Crashed();
}

ProgramEnd RunSiblingWhileHidden(QWidget& window, const std::filesystem::path& programDirectory,
                                 std::string_view baseName, const CommandArguments& arguments) {
    window.hide();
    // Let the window system take the window away before this thread blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const ProgramEnd end = RunSiblingAndWait(programDirectory, baseName, arguments);
    window.show();
    return end;
}

} // namespace kit::ui
