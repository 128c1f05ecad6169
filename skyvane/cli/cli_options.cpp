/*
 * Parses skyvane-cli's arguments into Options. The batch commands encrypt and options are tried
 * first by their own parser, which handles --settings, --verbose and --parallel itself and hands
 * the other arguments to that command's option parser. Every other command goes through one
 * generic pass that fills values and flags by name, then checks per command which options apply
 * and whether their values are well formed. Each failure comes back as a ParseResult with no
 * options and a one-line error.
 */
#include "skyvane/cli/cli_options.h"

#include "common/platform/path_text.h"
#include "common/text/cp932.h"
#include "skyvane/cli/selection.h"
#include "skyvane/forms/batch_width.h"
#include "skyvane/protocol/discovery_codec.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace skyvane::cli {

const char* const kUsage =
    "usage: skyvane-cli [--settings FILE] [--verbose] search [--json] [--with-passwords]\n"
    "       skyvane-cli [--settings FILE] [--verbose] ipchange --mac MAC "
    "(--dhcp | --ip IP --mask MASK [--gateway GW])\n"
    "       skyvane-cli [--settings FILE] [--verbose] firmware --mac MAC --ip IP --file NAME "
    "[--wait]\n"
    "       skyvane-cli [--settings FILE] [--verbose] save --ip IP --kind AP|ST|AP2 --user U "
    "--password P --file NAME\n"
    "       skyvane-cli [--settings FILE] [--verbose] restore --ip IP --kind AP|ST|AP2 --user U "
    "--password P --file NAME [--wait]\n"
    "       skyvane-cli [--settings FILE] [--verbose] [--parallel N] encrypt --band a|bg "
    "--type none|wep64|wep128|wep152|aes-ocb|aes-ccm|tkip\n"
    "                   (--key KEY | --generate-key) --select IP[,IP...]\n"
    "       skyvane-cli [--settings FILE] [--verbose] [--parallel N] options save --select "
    "IP[,IP...]\n"
    "       skyvane-cli [--settings FILE] [--verbose] [--parallel N] options update|firmware "
    "--file PATH "
    "--select IP[,IP...]\n"
    "       skyvane-cli [--settings FILE] [--verbose] diagram [--svg FILE] [--png FILE] [--pdf "
    "FILE]\n"
    "       skyvane-cli [--settings FILE] [--verbose] report --out FILE.html|FILE.pdf\n"
    "       skyvane-cli [--settings FILE] [--verbose] autoreg --select IP\n"
    "       skyvane-cli [--settings FILE] [--verbose] [--parallel N] acl --select IP[,IP...]\n"
    "--verbose names the network interfaces each broadcast went out of (stderr).\n"
    "--with-passwords lists the devices' console passwords, which search leaves out.\n"
    "--parallel N runs the access points and stations of an encrypt, options or acl batch N at\n"
    "once (default: [PARALLEL] DEVICES, else 1); handsets go to Cordivo one at a time first.\n";

namespace {

bool ParseParallel(const std::string& text, std::size_t& width) {
    // At most three decimal digits, so stoul cannot throw or overflow; empty or signed texts are
    // refused before it runs.
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    width = std::stoul(text);
    // Example: "0" parses but fails the range check; "007" parses as 7 before the check.
    return width >= 1 && width <= kMaxBatchWidth;
}

// The batch commands ("encrypt", "options") read their own options;
// std::nullopt for another command.
std::optional<ParseResult> ParseBatchCommand(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> rest;
    std::optional<std::string> command;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A --settings with no value after it falls through to rest, where the command's parser
        // sees it.
        if (arguments[i] == "--settings" && i + 1 < arguments.size()) {
            options.settingsFile = kit::PathFromUtf8(arguments[++i]);
        } else if (arguments[i] == "--verbose") {
            options.verbose = true;
        } else if (arguments[i] == "--parallel") {
            // The same range rule and message as the generic pass.
            if (i + 1 >= arguments.size() || !ParseParallel(arguments[++i], options.parallel))
                return ParseResult{std::nullopt, "--parallel needs a number from 1 to 100"};
        } else if (!command && rest.empty() &&
                   (arguments[i] == "encrypt" || arguments[i] == "options")) {
            // The command word counts only before any other leftover argument: in "--kind x
            // encrypt", encrypt lands in rest, no command is found, and the generic parser takes
            // over.
            command = arguments[i];
        } else {
            rest.push_back(arguments[i]);
        }
    }
    // nullopt rather than an error, so ParseOptions falls back to the generic pass.
    if (!command)
        return std::nullopt;
    std::optional<std::string> error;
    if (*command == "encrypt") {
        options.command = Options::Command::Encrypt;
        error = ParseEncryptOptions(rest, options.encrypt);
    } else {
        options.command = Options::Command::Options;
        error = ParseOptionsCommand(rest, options.optionsBatch);
    }
    // A command parser's error replaces the options entirely.
    if (error)
        return ParseResult{std::nullopt, std::move(*error)};
    return ParseResult{options, {}};
}

ParseResult Error(std::string text) {
    return {std::nullopt, std::move(text)};
}

bool IsValidIp(const std::string& text) {
    return ParseIpv4Strict(text).has_value();
}

} // namespace

ParseResult ParseOptions(const std::vector<std::string>& arguments) {
    // A batch command is settled here, error or not, and its result is returned as it is.
    if (auto batch = ParseBatchCommand(arguments))
        return *batch;
    Options options;
    std::optional<std::string> command;
    std::string kind, select, settingsFile, svgFile, pngFile, pdfFile, reportFile;
    // Options that take the next argument as their value, mapped to where it is stored; a repeated
    // option keeps its last value.
    std::map<std::string, std::string*> valued{
        {"--settings", &settingsFile}, {"--kind", &kind},
        {"--user", &options.user},     {"--password", &options.password},
        {"--mac", &options.mac},       {"--ip", &options.ip},
        {"--mask", &options.mask},     {"--gateway", &options.gateway},
        {"--file", &options.file},     {"--select", &select},
        {"--svg", &svgFile},           {"--png", &pngFile},
        {"--pdf", &pdfFile},           {"--out", &reportFile}};
    // Options without a value; naming one sets it to true.
    std::map<std::string, bool*> flags{{"--json", &options.json},
                                       {"--with-passwords", &options.withPasswords},
                                       {"--dhcp", &options.dhcp},
                                       {"--wait", &options.wait},
                                       {"--verbose", &options.verbose}};
    // Records every option given, so allowOnly can refuse the ones a command does not use and the
    // checks can tell an empty value from a missing one.
    std::map<std::string, bool> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--parallel") {
            // Generic commands accept --parallel here too, but allowOnly later refuses it for
            // every command but acl.
            if (i + 1 >= arguments.size() || !ParseParallel(arguments[++i], options.parallel))
                return Error("--parallel needs a number from 1 to 100");
            seen[argument] = true;
        } else if (const auto v = valued.find(argument); v != valued.end()) {
            // A valued option given as the last argument is an error, e.g. "ipchange --mac".
            if (i + 1 >= arguments.size())
                return Error(argument + " needs a value");
            *v->second = arguments[++i];
            seen[argument] = true;
        } else if (const auto f = flags.find(argument); f != flags.end()) {
            *f->second = true;
            seen[argument] = true;
        } else if (!command && argument.rfind("--", 0) != 0) {
            // The first argument not starting with "--" is the command; a second such argument is
            // an error.
            command = argument;
        } else {
            // Example: "search extra" fails with "unexpected argument: extra".
            return Error("unexpected argument: " + argument);
        }
    }
    if (!command)
        return Error("no command given");
    // --settings and --verbose apply to every command. Any other option seen must be in the
    // allowed list, and the first one that is not, in name order, is reported.
    const auto allowOnly =
        [&](std::initializer_list<const char*> allowed) -> std::optional<std::string> {
        for (const auto& [name, present] : seen) {
            if (name == "--settings" || name == "--verbose")
                continue;
            bool ok = false;
            for (const char* a : allowed)
                ok = ok || name == a;
            if (!ok)
                return name + " does not apply to " + *command;
        }
        return std::nullopt;
    };
    if (*command == "search") {
        options.command = Options::Command::Search;
        if (auto e = allowOnly({"--json", "--with-passwords"}))
            return Error(*e);
    } else if (*command == "ipchange") {
        options.command = Options::Command::IpChange;
        if (auto e = allowOnly({"--mac", "--dhcp", "--ip", "--mask", "--gateway"}))
            return Error(*e);
        if (!ParseMacText(options.mac))
            return Error("--mac needs 12 hexadecimal digits");
        if (options.dhcp) {
            // Under --dhcp, even an empty --ip, --mask or --gateway counts as given and is
            // refused.
            if (seen.count("--ip") || seen.count("--mask") || seen.count("--gateway"))
                return Error("--dhcp takes no addresses");
        } else {
            if (!IsValidIp(options.ip) || !IsValidIp(options.mask))
                return Error("--ip and --mask need dotted addresses (or use --dhcp)");
            if (options.gateway.empty())
                options.gateway = "0.0.0.0";
            if (!IsValidIp(options.gateway))
                return Error("--gateway needs a dotted address");
        }
    } else if (*command == "firmware") {
        options.command = Options::Command::Firmware;
        if (auto e = allowOnly({"--mac", "--ip", "--file", "--wait"}))
            return Error(*e);
        if (!ParseMacText(options.mac))
            return Error("--mac needs 12 hexadecimal digits");
        if (!IsValidIp(options.ip))
            return Error("--ip needs a dotted address");
        if (options.file.empty())
            return Error("--file needs the program file name");
    } else if (*command == "save" || *command == "restore") {
        // Only restore may also take --wait.
        const bool save = *command == "save";
        options.command = save ? Options::Command::Save : Options::Command::Restore;
        if (auto e =
                save ? allowOnly({"--ip", "--kind", "--user", "--password", "--file"})
                     : allowOnly({"--ip", "--kind", "--user", "--password", "--file", "--wait"}))
            return Error(*e);
        if (!IsValidIp(options.ip))
            return Error("--ip needs a dotted address");
        // Kind names map to the codes stored in options.kind; matching is case-sensitive, so "ap"
        // is refused.
        const std::map<std::string, int> kinds{{"AP", 1}, {"ST", 2}, {"AP2", 8}};
        const auto k = kinds.find(kind);
        if (k == kinds.end())
            return Error("--kind needs AP, ST or AP2");
        options.kind = k->second;
        // Only presence is checked, so an empty --user or --password is accepted.
        if (!seen.count("--user") || !seen.count("--password"))
            return Error("--user and --password are needed for the console login");
        if (options.file.empty())
            return Error("--file needs the save file name");
        // The console texts go out as CP932; a text it cannot hold is refused
        // rather than sent as something else.
        for (std::string* text : {&options.user, &options.password, &options.file}) {
            // Each text is replaced in place by its CP932 bytes, and the first one that cannot
            // convert stops the parse.
            auto cp932 = kit::Utf8ToCp932(*text);
            if (!cp932)
                return Error("--user, --password and --file take texts of the Japanese code page");
            *text = std::move(*cp932);
        }
    } else if (*command == "diagram") {
        options.command = Options::Command::Diagram;
        if (auto e = allowOnly({"--svg", "--png", "--pdf"}))
            return Error(*e);
        // An option that was not given leaves an empty string, and so an empty path.
        options.svgFile = kit::PathFromUtf8(svgFile);
        options.pngFile = kit::PathFromUtf8(pngFile);
        options.pdfFile = kit::PathFromUtf8(pdfFile);
    } else if (*command == "report") {
        options.command = Options::Command::Report;
        if (auto e = allowOnly({"--out"}))
            return Error(*e);
        options.reportFile = kit::PathFromUtf8(reportFile);
        // The extension is lower-cased first, so FILE.HTML and FILE.Htm pass as well; .htm is
        // accepted too.
        std::string extension = kit::PathToUtf8(options.reportFile.extension());
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Any other ending, or none at all, is refused.
        if (extension != ".html" && extension != ".htm" && extension != ".pdf")
            return Error("--out needs a file name ending in .html or .pdf");
    } else if (*command == "autoreg" || *command == "acl") {
        options.command =
            *command == "acl" ? Options::Command::Acl : Options::Command::AutoRegister;
        // Only acl takes --parallel, as the usage text shows.
        if (auto e = options.command == Options::Command::Acl
                         ? allowOnly({"--select", "--parallel"})
                         : allowOnly({"--select"}))
            return Error(*e);
        // Its error, if any, is returned as it is.
        if (auto e = ParseSelection(select, options.select))
            return Error(*e);
    } else {
        return Error("unknown command: " + *command);
    }
    // Set last, once every check has passed; the batch path sets it while scanning instead.
    options.settingsFile = kit::PathFromUtf8(settingsFile);
    return {options, {}};
}

} // namespace skyvane::cli
