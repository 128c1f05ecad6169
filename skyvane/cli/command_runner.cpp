/*
 * Splits off the options every command takes, then runs a command on the worker thread.
 * RunOnWorker loads the shared settings, starts the worker with the discovery port, posts the
 * first request and runs the Qt event loop. Each result goes to the handler until the handler
 * returns an exit code. SIGINT and SIGTERM only set an atomic flag; a 50 ms timer in the event
 * loop turns that flag into a cancel request posted to the worker.
 */
#include "skyvane/cli/command_runner.h"

#include "common/settings/shared_settings.h"
#include "common/text/cp932.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/worker/communicate_thread.h"
#include "skyvane/worker/discovery_socket.h"
#include "skyvane/worker/queued_result_sink.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <iostream>

namespace skyvane::cli {
namespace {

// Written by the signal handler and read and cleared by the poll timer; it is atomic because a
// signal can arrive at any point.
std::atomic<bool> interrupted{false};

// Does nothing but the atomic store, which is about all a signal handler may do.
extern "C" void OnRunnerInterrupt(int) {
    interrupted.store(true);
}

} // namespace

std::optional<CommandLine> SplitCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool settingsSeen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--settings") {
            // Both a second --settings and a --settings given as the last argument make the whole
            // line unusable.
            if (settingsSeen || i + 1 >= arguments.size())
                return std::nullopt;
            settingsSeen = true;
            line.settingsFile = arguments[++i];
        } else if (argument == "--verbose") {
            if (line.verbose)
                return std::nullopt;
            line.verbose = true;
        } else if (line.command.empty() && argument.rfind("--", 0) != 0) {
            line.command = argument;
        } else {
            line.rest.push_back(argument);
        }
    }
    return line;
}

void PrintFailure(int messageId) {
    std::cerr << messageId << ' ' << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(messageId))
              << '\n';
}

int RunOnWorker(QCoreApplication& app, const CommandLine& commandLine, MessageBlockPtr first,
                const ResultHandler& handler) {
    // Turns on debug output for the discovery logging category only.
    if (commandLine.verbose)
        QLoggingCategory::setFilterRules(QLatin1String(lcDiscovery().categoryName()) +
                                         QStringLiteral(".debug=true"));
    kit::SharedSettings settings = kit::InitialSharedSettings(kit::SettingsProgram::Skyvane);
    kit::LocateSettingsFile(settings);
    // An explicit file replaces the located one before loading, so the values are read from it.
    if (!commandLine.settingsFile.empty())
        settings.file = commandLine.settingsFile;
    // Values that fail Skyvane's checks are ignored as a whole, as in Skyvane.
    kit::LoadSharedSettings(kit::SettingsProgram::Skyvane, settings);

    WorkerConfig config;
    config.discoveryPort = static_cast<quint16>(settings.port);
    CCommunicateThread worker(config);
    // Stays 1 unless a handler returns an exit code before the loop ends.
    int exitCode = 1;
    QueuedResultSink sink([&](MessageBlockPtr block) {
        // Progress blocks are printed and never reach the handler.
        if (block->code == code::kProgress) {
            std::cerr << kit::Cp932ToUtf8Lossy(block->text) << '\n';
            return;
        }
        Reaction reaction = handler(*block);
        // A reaction's requests are posted before its exit code quits the loop.
        for (MessageBlockPtr& next : reaction.posts)
            worker.post(std::move(next));
        if (reaction.exitCode) {
            exitCode = *reaction.exitCode;
            app.quit();
        }
    });
    worker.setActiveView(&sink);
    // On failure nothing has been posted and no signal handler is installed yet.
    if (!worker.start()) {
        PrintFailure(msg::kWorkerStartFailed);
        return 1;
    }

    std::signal(SIGINT, OnRunnerInterrupt);
    std::signal(SIGTERM, OnRunnerInterrupt);
    QTimer interruptPoll;
    QObject::connect(&interruptPoll, &QTimer::timeout, &app, [&] {
        // exchange clears the flag, so each interrupt posts exactly one cancel.
        if (!interrupted.exchange(false))
            return;
        std::cerr << "処理を中断しています\n";
        worker.post(MessageBlock::Make(code::kCancel));
    });
    interruptPoll.start(50);

    // The first request goes out only after the sink and the interrupt poll are in place.
    worker.post(std::move(first));
    QCoreApplication::exec();
    // The sink is detached before the worker stops.
    worker.setActiveView(nullptr);
    worker.stop();
    return exitCode;
}

} // namespace skyvane::cli
