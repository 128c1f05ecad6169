#pragma once

// skyvane-cli [--settings FILE] diagram [--svg FILE] [--png FILE] [--pdf FILE]:
// the connection diagram of both bands, printed as the diagram page shows it
// after a successful run (UTF-8, one line per CR LF), and drawn into each
// picture file asked for; exit code 0. On a failure "<number> <message>" on
// the standard error and exit code 1; a picture that cannot be written is
// named on the standard error, exit code 1.

#include "skyvane/cli/cli_session.h"
#include "skyvane/drawing/picture_file.h"
#include "skyvane/forms/diagram_run.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace skyvane::cli {

using PictureFiles = std::vector<std::pair<PictureFormat, std::filesystem::path>>;

class DiagramSession : public Session {
public:
    DiagramSession(std::ostream& out, std::ostream& err, PictureFiles pictures = {})
        : out_(out), err_(err), pictures_(std::move(pictures)) {}

    SessionStep Begin() override;
    SessionStep OnResult(const MessageBlock& result) override;

private:
    std::ostream& out_;
    std::ostream& err_;
    PictureFiles pictures_;
    DiagramRun run_;
};

// The page's text as the command prints it.
std::string DiagramOutput(const std::string& cp932Text);

} // namespace skyvane::cli
