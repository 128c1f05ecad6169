#pragma once

// Starts another program of the kit from the program directory (never through
// a shell, never relative to the current directory) with an argument list.
// Its standard streams are the caller's, so a child that writes much never
// blocks on a full pipe. Exit codes are read as signed values (Cordivo's -2
// arrives as 254 on POSIX); a program that crashed has none (ProgramEnd).

#include "common/platform/command_argument.h"
#include "common/platform/exit_code.h"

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

// Whether the terminal's interrupt (Ctrl-C) reaches the started program too.
// A command-line caller that handles the interrupt itself withholds it, so
// that the program is not cut off in the middle of its work.
enum class TerminalInterrupt { Shared, Withheld };

// A started program whose end is polled (the caller keeps running).
class SiblingProcess {
public:
    explicit SiblingProcess(TerminalInterrupt interrupt = TerminalInterrupt::Shared);
    SiblingProcess(const SiblingProcess&) = delete;
    SiblingProcess& operator=(const SiblingProcess&) = delete;

    // False when the program could not be started (missing, not executable).
    bool Start(const std::filesystem::path& programDirectory, std::string_view baseName,
               const CommandArguments& arguments);

    // How it ended; nothing while it runs, NotStarted before a successful
    // Start. Never blocks.
    std::optional<ProgramEnd> PollEnd();

    // Waits up to `timeoutMs` (-1: without limit) for its end; nothing when
    // it still runs then.
    std::optional<ProgramEnd> WaitForEnd(int timeoutMs = -1);

private:
    QProcess process_;
    bool started_ = false;
};

// Starts the program and waits until it ends.
ProgramEnd RunSiblingAndWait(const std::filesystem::path& programDirectory,
                             std::string_view baseName, const CommandArguments& arguments);

// The same with `window` hidden while the program runs, shown again after it
// ended or failed to start.
ProgramEnd RunSiblingWhileHidden(QWidget& window, const std::filesystem::path& programDirectory,
                                 std::string_view baseName, const CommandArguments& arguments);

} // namespace kit::ui
