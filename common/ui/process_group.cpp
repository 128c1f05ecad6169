#include "common/ui/process_group.h"

#include <QProcess>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kit::ui {

void StartInOwnProcessGroup(QProcess& process) {
#if defined(Q_OS_WIN)
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        arguments->flags |= CREATE_NEW_PROCESS_GROUP;
    });
#else
    // Runs in the child between fork and exec; setpgid is safe there.
    process.setChildProcessModifier([] { setpgid(0, 0); });
#endif
}

} // namespace kit::ui
