#pragma once

// The command line of skyvane-cli (every command also takes --verbose: the
// interfaces each broadcast went out of, on stderr):
//   skyvane-cli [--settings FILE] search [--json] [--with-passwords]
//   skyvane-cli [--settings FILE] ipchange --mac MAC (--dhcp | --ip IP --mask MASK [--gateway GW])
//   skyvane-cli [--settings FILE] firmware --mac MAC --ip IP --file NAME [--wait]
//   skyvane-cli [--settings FILE] save --ip IP --kind AP|ST|AP2 --user U --password P --file NAME
//   skyvane-cli [--settings FILE] restore --ip IP --kind AP|ST|AP2 --user U --password P
//               --file NAME [--wait]
//   skyvane-cli [--settings FILE] encrypt ... (encrypt_options.h)
//   skyvane-cli [--settings FILE] options ... (options_command.h)
//   skyvane-cli [--settings FILE] diagram [--svg FILE] [--png FILE] [--pdf FILE]
//               (diagram_command.h)
//   skyvane-cli [--settings FILE] report --out FILE.html|FILE.pdf (report_command.h)
//   skyvane-cli [--settings FILE] autoreg|acl --select IP[,IP...] (registration_command.h)
// encrypt, options and acl also take --parallel N (blocks of the batch at once).
// Save files are named relative to the program directory.

#include "skyvane/cli/encrypt_options.h"
#include "skyvane/cli/options_command.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skyvane::cli {

struct Options {
    enum class Command {
        Search,
        IpChange,
        Firmware,
        Save,
        Restore,
        Encrypt,
        Options,
        Diagram,
        AutoRegister,
        Acl,
        Report
    } command = Command::Search;
    std::filesystem::path settingsFile; // empty: Skyvane.ini in the program directory
    bool json = false;
    bool withPasswords = false; // search: the console passwords too
    bool verbose = false;       // debug output of the discovery socket on stderr
    // Batch commands: --parallel N, blocks at once (1..100); 0 when not given,
    // then [PARALLEL] DEVICES of the settings file says.
    std::size_t parallel = 0;
    std::string mac, ip, mask, gateway, file;
    int kind = 0;               // device kind of save and restore: 1 AP, 2 ST, 8 AP2
    std::string user, password; // save/restore: CP932, like file
    bool dhcp = false;
    bool wait = false;
    EncryptOptions encrypt;
    OptionsCommand optionsBatch;
    std::vector<std::string> select; // autoreg, acl: the rows, by IP
    // diagram: the picture files to write beside the text
    std::filesystem::path svgFile, pngFile, pdfFile;
    std::filesystem::path reportFile; // report: --out, .html, .htm or .pdf
};

struct ParseResult {
    std::optional<Options> options;
    std::string error; // why the command line is not usable
};

// `arguments` without the program name, as UTF-8 texts.
ParseResult ParseOptions(const std::vector<std::string>& arguments);

extern const char* const kUsage;

} // namespace skyvane::cli
