#pragma once

// Starts another program of the kit from the program directory (never through
// a shell, never relative to the current directory) with an argument list.
// Its standard streams are the caller's, so a child that writes much never
// blocks on a full pipe. Exit codes are read as signed values (Cordivo's -2
// arrives as 254 on POSIX).

#include <QProcess>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kit::ui {

// <programDirectory><baseName>, with ".exe" on Windows.
QString SiblingProgramPath(std::string_view programDirectory, std::string_view baseName);

// A started program whose end is polled (the caller keeps running).
class SiblingProcess {
public:
    SiblingProcess();
    SiblingProcess(const SiblingProcess&) = delete;
    SiblingProcess& operator=(const SiblingProcess&) = delete;

    // `arguments` are CP932 texts. False when the program could not be
    // started (missing, not executable).
    bool Start(std::string_view programDirectory, std::string_view baseName,
               const std::vector<std::string>& arguments);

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
std::optional<int> RunSiblingAndWait(std::string_view programDirectory, std::string_view baseName,
                                     const std::vector<std::string>& arguments);

// The same with `window` hidden while the program runs, shown again after it
// ended or failed to start.
std::optional<int> RunSiblingWhileHidden(QWidget& window, std::string_view programDirectory,
                                         std::string_view baseName,
                                         const std::vector<std::string>& arguments);

} // namespace kit::ui
