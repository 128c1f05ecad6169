// skyvane-cli: Skyvane's search, IP change, firmware update, the saving and
// restoring of device settings, the encryption-type batch, the options page's
// batches, automatic registration, ACL addition and the connection diagram from
// the command line, on the same worker thread and operations as the program.

#include "common/platform/path_text.h"
#include "common/settings/shared_settings.h"
#include "common/text/cp932.h"
#include "common/ui/sibling_process.h"
#include "skyvane/cli/cli_options.h"
#include "skyvane/cli/cli_session.h"
#include "skyvane/cli/device_list_output.h"
#include "skyvane/forms/batch_width.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/worker/communicate_pool.h"
#include "skyvane/worker/discovery_socket.h"
#include "skyvane/worker/queued_result_sink.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>

namespace {

using namespace skyvane;

std::atomic<bool> interrupted{false};

// How often a wait looks for a Ctrl-C.
constexpr int kInterruptPollMs = 50;

extern "C" void OnInterrupt(int) {
    interrupted.store(true);
}

void PrintMessage(int id) {
    std::cerr << id << ' ' << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(id)) << '\n';
}

MessageBlockPtr BuildRequest(const cli::Options& options, const kit::SharedSettings& settings) {
    switch (options.command) {
    case cli::Options::Command::Search:
        return MessageBlock::make(code::kStartSearch);
    case cli::Options::Command::IpChange: {
        auto block = MessageBlock::make(code::kStartIpChange);
        block->request = options.dhcp ? IpChangeRequest{options.mac, "1", "", "", ""}
                                      : IpChangeRequest{options.mac, "2", options.ip, options.mask,
                                                        options.gateway};
        return block;
    }
    case cli::Options::Command::Save:
    case cli::Options::Command::Restore: {
        const bool save = options.command == cli::Options::Command::Save;
        auto block =
            MessageBlock::make(save ? code::kStartSaveSettings : code::kStartRestoreSettings);
        block->request = ConsoleRequest{options.kind,     options.ip,   options.user,
                                        options.password, options.file, options.wait ? 1 : 0};
        return block;
    }
    case cli::Options::Command::Firmware: {
        auto block = MessageBlock::make(code::kStartFirmware);
        block->request = FirmwareRequest{
            options.mac,       options.ip,         settings.serverAddress, settings.userName,
            settings.password, settings.imagePath, options.file,           options.wait ? 1 : 0};
        return block;
    }
    case cli::Options::Command::Encrypt: // batches: their sessions post the requests
    case cli::Options::Command::Options:
    case cli::Options::Command::Diagram:
    case cli::Options::Command::AutoRegister:
    case cli::Options::Command::Acl:
    case cli::Options::Command::Report:
        break;
    }
    return nullptr;
}

int Finish(const cli::Options& options, const MessageBlock& result) {
    if (!result.ok) {
        PrintMessage(result.messageId);
        return 1;
    }
    if (options.command != cli::Options::Command::Search) {
        std::cout << result.text << '\n';
        return 0;
    }
    auto devices = result.devices;
    cli::SortAsDeviceList(devices);
    const auto passwords = options.withPasswords ? cli::Passwords::Shown : cli::Passwords::Left;
    std::cout << (options.json ? cli::JsonArray(devices, passwords)
                               : cli::PlainLines(devices, passwords))
              << std::flush;
    if (devices.empty()) {
        PrintMessage(msg::kCheckConnection); // nothing found
        return 1;
    }
    return 0;
}

// Drawing a picture needs the fonts of a GUI application; the offscreen
// platform needs no display.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
    bool draws = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        draws = draws || argument == "--svg" || argument == "--png" || argument == "--pdf" ||
                argument == "report";
    }
    if (!draws)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const auto application = MakeApplication(argc, argv);
    QCoreApplication& app = *application;
    // UTF-8 texts from the system's command line (on Windows the wide one),
    // so a path reaches the parser whole.
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i)
        arguments.push_back(all[i].toStdString());
    const auto parsed = cli::ParseOptions(arguments);
    if (!parsed.options) {
        std::cerr << "skyvane-cli: " << parsed.error << '\n' << cli::kUsage;
        return 2;
    }
    cli::Options options = *parsed.options;
    if (options.verbose)
        QLoggingCategory::setFilterRules(QLatin1String(lcDiscovery().categoryName()) +
                                         QStringLiteral(".debug=true"));

    kit::SharedSettings settings = kit::InitialSharedSettings(kit::SettingsProgram::Skyvane);
    kit::LocateSettingsFile(settings);
    if (!options.settingsFile.empty())
        settings.file = options.settingsFile;
    // Values that fail Skyvane's checks are ignored as a whole, as in Skyvane.
    kit::LoadSharedSettings(kit::SettingsProgram::Skyvane, settings);
    if (options.parallel == 0)
        options.parallel = ReadBatchWidth(settings.file);
    if (options.command == cli::Options::Command::Firmware &&
        (settings.serverAddress.empty() || settings.serverAddress == "...")) {
        std::cerr << "skyvane-cli: no FTP server in " << kit::PathToUtf8(settings.file) << '\n';
        return 2;
    }

    int exitCode = 1;
    CCommunicatePool* running = nullptr;
    // Commands that run a batch hold a session; the others post one request.
    cli::SessionTools tools;
    tools.random = [] {
        return QRandomGenerator::system()->generate(); // a generated key is a secret
    };
    // Skyvane's options page waits for each handset's Cordivo the same way.
    // Cordivo runs in a process group of its own, so that the terminal's
    // Ctrl-C reaches only this program: Cordivo ends its transfer, and the
    // interrupt stops the batch after it.
    tools.runCordivo = [&settings](const kit::CommandArguments& arguments) {
        cli::CordivoRun run;
        kit::ui::SiblingProcess cordivo(kit::ui::TerminalInterrupt::Withheld);
        if (!cordivo.Start(settings.programDirectory, "Cordivo", arguments))
            return run;
        std::optional<kit::ProgramEnd> end;
        while (!(end = cordivo.WaitForEnd(kInterruptPollMs))) {
            if (!run.interrupted && interrupted.exchange(false)) {
                run.interrupted = true;
                std::cerr
                    << "処理を中断しています（ＩＰｺｰﾄﾞﾚｽ電話機設定ソフトの終了を待っています）\n";
            }
        }
        run.end = *end;
        run.interrupted = interrupted.exchange(false) || run.interrupted;
        return run;
    };
    tools.settings = settings;
    for (const NetworkInterface& iface : BroadcastInterfaces(ListNetworkInterfaces()))
        tools.interfaces.push_back(InterfaceLabel(iface));
    const auto session = cli::MakeBatchSession(options, std::cout, std::cerr, std::move(tools));
    const auto follow = [&](cli::SessionStep step) {
        for (MessageBlockPtr& block : step.posts)
            running->post(std::move(block));
        if (step.exitCode) {
            exitCode = *step.exitCode;
            app.quit();
        }
    };
    QueuedResultSink sink([&](MessageBlockPtr block) {
        if (block->code == code::kProgress) {
            std::cerr << kit::Cp932ToUtf8Lossy(block->text) << '\n';
            return;
        }
        if (session) {
            follow(session->OnResult(*block));
            return;
        }
        exitCode = Finish(options, *block);
        app.quit();
    });

    WorkerConfig config;
    config.discoveryPort = static_cast<quint16>(settings.port);
    // A batch runs its blocks on as many workers as it has blocks at once.
    CCommunicatePool worker(config, session ? options.parallel : 1);
    running = &worker;
    worker.setActiveView(&sink);
    if (!worker.start()) {
        PrintMessage(msg::kWorkerStartFailed);
        return 1;
    }

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    QTimer interruptPoll;
    QObject::connect(&interruptPoll, &QTimer::timeout, &app, [&] {
        if (!interrupted.exchange(false))
            return;
        std::cerr << "処理を中断しています\n";
        worker.post(MessageBlock::make(code::kCancel));
    });
    interruptPoll.start(kInterruptPollMs);

    if (options.command == cli::Options::Command::Search) {
        std::cerr << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kSearching)) << '\n';
    } else if (options.command == cli::Options::Command::IpChange) {
        std::cerr << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kChangingIp)) << '\n';
    }
    if (session) {
        // A session may be done before it posts anything (a refused key).
        cli::SessionStep first = session->Begin();
        if (first.exitCode && first.posts.empty()) {
            worker.setActiveView(nullptr);
            worker.stop();
            return *first.exitCode;
        }
        follow(std::move(first));
    } else {
        worker.post(BuildRequest(options, settings));
    }
    app.exec();
    worker.setActiveView(nullptr);
    worker.stop();
    return exitCode;
}
