/*
 * Builds the Session object for each command that runs a batch, handing it only its part of the
 * Options and of SessionTools. Search, IpChange, Firmware, Save and Restore get no session and
 * return nullptr. Encrypt, Options and Acl also get the batch width. Diagram gets the picture
 * files that were named, and Report gets its output file, the program directory and the
 * interfaces.
 */
#include "skyvane/cli/cli_session.h"

#include "skyvane/cli/diagram_command.h"
#include "skyvane/cli/encrypt_session.h"
#include "skyvane/cli/options_session.h"
#include "skyvane/cli/registration_command.h"
#include "skyvane/cli/report_command.h"

#include <algorithm>

namespace skyvane::cli {

std::unique_ptr<Session> MakeBatchSession(const Options& options, std::ostream& out,
                                          std::ostream& err, SessionTools tools) {
    // parallel is 0 when --parallel was not given; it is raised to 1 so a session always runs at
    // least one block at a time.
    const std::size_t width = std::max<std::size_t>(options.parallel, 1);
    if (options.command == Options::Command::Encrypt)
        return std::make_unique<EncryptSession>(options.encrypt, out, err, std::move(tools.random),
                                                width);
    if (options.command == Options::Command::Options)
        return std::make_unique<OptionsSession>(options.optionsBatch, tools.settings,
                                                std::move(tools.runCordivo), out, err, width);
    if (options.command == Options::Command::Diagram) {
        PictureFiles pictures;
        // Only formats with a non-empty path are kept, in the order SVG, PNG, PDF; with no picture
        // option the list is empty and only the text is printed.
        for (const auto& [format, file] : {std::pair{PictureFormat::Svg, options.svgFile},
                                           std::pair{PictureFormat::Png, options.pngFile},
                                           std::pair{PictureFormat::Pdf, options.pdfFile}}) {
            if (!file.empty())
                pictures.emplace_back(format, file);
        }
        return std::make_unique<DiagramSession>(out, err, std::move(pictures));
    }
    if (options.command == Options::Command::Report)
        return std::make_unique<ReportSession>(options.reportFile, tools.settings.programDirectory,
                                               std::move(tools.interfaces), out, err);
    if (options.command == Options::Command::AutoRegister ||
        options.command == Options::Command::Acl) {
        // Acl and AutoRegister share one session type; the job decides which of the two it runs.
        const auto job = options.command == Options::Command::Acl
                             ? RegistrationSession::Job::Acl
                             : RegistrationSession::Job::AutoRegister;
        // Automatic registration is one request whatever the width.
        return std::make_unique<RegistrationSession>(
            job, options.select, out, err,
            job == RegistrationSession::Job::Acl ? width : std::size_t{1});
    }
    // Reached by Search, IpChange, Firmware, Save and Restore, the commands of one request.
    return nullptr;
}

} // namespace skyvane::cli
