#pragma once

// Keeps the terminal's interrupt (Ctrl-C) away from a program the kit starts:
// the program runs in a process group of its own, so the interrupt reaches
// only the caller, which decides how the program's work ends. On POSIX the
// child calls setpgid before it runs the program; on Windows it is created
// with CREATE_NEW_PROCESS_GROUP, which also turns Ctrl-C off for it.

class QProcess;

namespace kit::ui {

// Call before QProcess::start.
void StartInOwnProcessGroup(QProcess& process);

} // namespace kit::ui
