#include "tools/transfer/run_zmodem.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace kit::transfer {

bool RunZmodem(const std::vector<std::string>& arguments, int lineFd,
               const std::string& workDirectory) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
#if defined(__linux__)
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        if (!workDirectory.empty() && ::chdir(workDirectory.c_str()) != 0) {
            ::_exit(127);
        }
        const int null = ::open("/dev/null", O_WRONLY);
        if (::dup2(lineFd, 0) < 0 || ::dup2(lineFd, 1) < 0 || null < 0 || ::dup2(null, 2) < 0) {
            ::_exit(127);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace kit::transfer
