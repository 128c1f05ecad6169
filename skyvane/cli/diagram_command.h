#pragma once

// skyvane-cli [--settings FILE] diagram: the connection diagram of both bands,
// printed as the diagram page shows it after a successful run (UTF-8, one line
// per CR LF), exit code 0; on a failure "<number> <message>" on the standard
// error and exit code 1.

#include "skyvane/cli/cli_session.h"
#include "skyvane/forms/diagram_run.h"

#include <ostream>
#include <string>

namespace skyvane::cli {

class DiagramSession : public Session {
public:
    DiagramSession(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    SessionStep Begin() override;
    SessionStep OnResult(const MessageBlock& result) override;

private:
    std::ostream& out_;
    std::ostream& err_;
    DiagramRun run_;
};

// The page's text as the command prints it.
std::string DiagramOutput(const std::string& cp932Text);

} // namespace skyvane::cli
