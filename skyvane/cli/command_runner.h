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

// The options every command takes, the command word, and the rest of the
// command line in order.
struct CommandLine {
    std::string settingsFile; // empty: Skyvane.ini in the program directory
    bool verbose = false;     // name the interfaces each broadcast went out of
    std::string command;
    std::vector<std::string> rest;

    bool operator==(const CommandLine&) const = default;
};
// std::nullopt when an option is given twice or "--settings" lacks its value.
std::optional<CommandLine> SplitCommandLine(const std::vector<std::string>& arguments);

// The answer of a command to one result: the requests to post next, or the
// exit code that ends the command (neither: wait for the next result).
struct Reaction {
    std::vector<MessageBlockPtr> posts;
    std::optional<int> exitCode;
};
using ResultHandler = std::function<Reaction(const MessageBlock& result)>;

// Starts the worker, posts `first` and runs until the handler ends the
// command. Progress texts are written to stderr as they come.
int RunOnWorker(QCoreApplication& app, const CommandLine& commandLine, MessageBlockPtr first,
                const ResultHandler& handler);

// "<number> <message>" on stderr, the message as UTF-8.
void PrintFailure(int messageId);

} // namespace skyvane::cli
