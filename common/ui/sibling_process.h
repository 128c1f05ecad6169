#pragma once

// Starts another program of the kit from the program directory (never through
// a shell, never relative to the current directory) with an argument list.
// Its standard streams are the caller's, so a child that writes much never
// blocks on a full pipe. Exit codes are read as signed values (Cordivo's -2
// arrives as 254 on POSIX); a program that crashed has none (ProgramEnd).

#include "common/platform/exit_code.h"

#include <QProcess>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kit::ui {

// <programDirectory><baseName>, with ".exe" on Windows.
QString SiblingProgramPath(std::string_view programDirectory, std::string_view baseName);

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

    // `arguments` are CP932 texts. False when the program could not be
    // started (missing, not executable).
    bool Start(std::string_view programDirectory, std::string_view baseName,
               const std::vector<std::string>& arguments);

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
ProgramEnd RunSiblingAndWait(std::string_view programDirectory, std::string_view baseName,
                             const std::vector<std::string>& arguments);

// The same with `window` hidden while the program runs, shown again after it
// ended or failed to start.
ProgramEnd RunSiblingWhileHidden(QWidget& window, std::string_view programDirectory,
                                 std::string_view baseName,
                                 const std::vector<std::string>& arguments);

} // namespace kit::ui
