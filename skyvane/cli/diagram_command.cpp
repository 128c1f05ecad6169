#include "skyvane/cli/diagram_command.h"

#include "common/text/cp932.h"
#include "skyvane/cli/command_runner.h"
#include "skyvane/forms/diagram_run.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"

#include <iostream>

namespace skyvane::cli {

std::string DiagramOutput(const std::string& cp932Text) {
    std::string text;
    const std::string utf8 = kit::Cp932ToUtf8Lossy(cp932Text);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue; // the LF of the pair ends the line
        text += utf8[i];
    }
    if (text.empty() || text.back() != '\n')
        text += '\n';
    return text;
}

int RunDiagramCommand(QCoreApplication& app, const CommandLine& commandLine) {
    if (!commandLine.rest.empty()) {
        std::cerr << "usage: skyvane-cli [--settings FILE] [--verbose] diagram\n";
        return 2;
    }
    std::cerr << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kCollectingConnections)) << '\n';
    DiagramRun run;
    return RunOnWorker(app, commandLine, run.Start(), [&](const MessageBlock& result) {
        auto outcome = run.OnResult(result);
        if (!outcome)
            return Reaction{};
        Reaction reaction;
        if (outcome->next) {
            reaction.posts.push_back(std::move(outcome->next));
        } else if (outcome->message != 0) {
            PrintFailure(outcome->message);
            reaction.exitCode = 1;
        } else {
            std::cout << DiagramOutput(outcome->shown.value_or(std::string())) << std::flush;
            reaction.exitCode = 0;
        }
        return reaction;
    });
}

} // namespace skyvane::cli
