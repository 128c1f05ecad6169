#pragma once

// What the commands that run several requests in a row share (the connection
// diagram, automatic registration, ACL addition): the shared settings, the
// worker thread with the discovery port of the settings, Ctrl+C as a cancel of
// the running operation, and a loop that hands every result to the command
// until the command ends with an exit code.

#include "skyvane/operations/message_block.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCoreApplication;

namespace skyvane::cli {

// The command word of a command line: the first argument that is neither an
// option nor the value of "--settings".
std::string CommandName(const std::vector<std::string>& arguments);

// The command line "[--settings FILE] <command>" with nothing else; the
// settings file (empty for the default), or std::nullopt.
std::optional<std::string> SettingsFileOnly(const std::vector<std::string>& arguments);

// The answer of a command to one result: the next request to post, or the
// exit code that ends the command (neither: wait for the next result).
struct Reaction {
    MessageBlockPtr next;
    std::optional<int> exitCode;
};
using ResultHandler = std::function<Reaction(const MessageBlock& result)>;

// Starts the worker, posts `first` and runs until the handler ends the
// command. Progress texts are written to stderr as they come.
int RunOnWorker(QCoreApplication& app, const std::string& settingsFile, MessageBlockPtr first,
                const ResultHandler& handler);

// "<number> <message>" on stderr, the message as UTF-8.
void PrintFailure(int messageId);

} // namespace skyvane::cli
