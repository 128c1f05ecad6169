#pragma once

// skyvane-cli [--settings FILE] report --out FILE.html|FILE.pdf: collects the
// connection diagram of both bands (each band's run searches first) and writes
// the site report: the interfaces searched, every device found in either band
// in the device list's order, the diagram's picture and each device's save
// file in the program folder. Exit code 0; on a failure of the run
// "<number> <message>" on the standard error, on a file that cannot be
// written its error, and exit code 1.

#include "skyvane/cli/cli_session.h"
#include "skyvane/forms/diagram_run.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace skyvane::cli {

class ReportSession : public Session {
public:
    ReportSession(std::filesystem::path file, std::filesystem::path programFolder,
                  std::vector<std::string> interfaces, std::ostream& out, std::ostream& err)
        : file_(std::move(file)), programFolder_(std::move(programFolder)),
          interfaces_(std::move(interfaces)), out_(out), err_(err) {}

    SessionStep Begin() override;
    SessionStep OnResult(const MessageBlock& result) override;

private:
    std::filesystem::path file_;
    std::filesystem::path programFolder_;
    std::vector<std::string> interfaces_;
    std::ostream& out_;
    std::ostream& err_;
    DiagramRun run_;
};

} // namespace skyvane::cli
