#pragma once

// Starts another program of the kit from the program directory (never through
// a shell, never relative to the current directory) with an argument list.
// Its standard streams are the caller's, so a child that writes much never
// blocks on a full pipe. Exit codes are read as signed values (Cordivo's -2
// arrives as 254 on POSIX).

#include "common/platform/command_argument.h"

#include <QProcess>
#include <filesystem>
#include <optional>
#include <string_view>

class QWidget;

namespace kit::ui {

// <programDirectory>/<baseName>, with ".exe" on Windows.
QString SiblingProgramPath(const std::filesystem::path& programDirectory,
                           std::string_view baseName);

// The arguments as the other program receives them.
QStringList SiblingArguments(const CommandArguments& arguments);

// A started program whose end is polled (the caller keeps running).
class SiblingProcess {
public:
    SiblingProcess();
    SiblingProcess(const SiblingProcess&) = delete;
    SiblingProcess& operator=(const SiblingProcess&) = delete;

    // False when the program could not be started (missing, not executable).
    bool Start(const std::filesystem::path& programDirectory, std::string_view baseName,
               const CommandArguments& arguments);

    // Its exit code once it has ended; nothing while it runs or before a
    // successful Start. Never blocks.
    std::optional<int> PollExitCode();

    // Waits until it ends; nothing when it was not started.
    std::optional<int> WaitForExitCode();

private:
    QProcess process_;
    bool started_ = false;
};

// Starts the program and waits until it ends; nothing when it could not be
// started.
std::optional<int> RunSiblingAndWait(const std::filesystem::path& programDirectory,
                                     std::string_view baseName, const CommandArguments& arguments);

// The same with `window` hidden while the program runs, shown again after it
// ended or failed to start.
std::optional<int> RunSiblingWhileHidden(QWidget& window,
                                         const std::filesystem::path& programDirectory,
                                         std::string_view baseName,
                                         const CommandArguments& arguments);

} // namespace kit::ui
