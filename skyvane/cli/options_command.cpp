/*
 * Turns the words after "options" into an OptionsCommand. The first word picks the batch, then
 * "--file" and "--select" are read as flag and value pairs, in any order and each at most once. A
 * returned text is the error; nullopt means the command is filled. The file is made absolute and
 * its name converted to CP932 before the selection is parsed, so a bad file is reported ahead of a
 * bad address.
 */
#include "skyvane/cli/options_command.h"

#include "common/platform/path_text.h"
#include "skyvane/cli/selection.h"

#include <filesystem>

namespace skyvane::cli {

std::optional<std::string> ParseOptionsCommand(const std::vector<std::string>& arguments,
                                               OptionsCommand& command) {
    if (arguments.empty())
        return std::string("options needs save, update or firmware");
    const std::string& batch = arguments[0];
    if (batch == "save")
        command.batch = OptionsCommand::Batch::Save;
    else if (batch == "update")
        command.batch = OptionsCommand::Batch::Update;
    else if (batch == "firmware")
        command.batch = OptionsCommand::Batch::Firmware;
    else
        return "options needs save, update or firmware, not " + batch;

    std::optional<std::string> file, select;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::optional<std::string>* value = argument == "--file"     ? &file
                                            : argument == "--select" ? &select
                                                                     : nullptr;
        if (value == nullptr)
            return "unexpected argument: " + argument;
        if (i + 1 >= arguments.size())
            return argument + " needs a value";
        // A flag given twice is refused; a later value never replaces the first.
        if (value->has_value())
            return argument + " is given twice";
        *value = arguments[++i];
    }
    const bool save = command.batch == OptionsCommand::Batch::Save;
    if (save && file)
        return std::string("options save takes no --file: the save files are named per device");
    // For update and firmware, an empty --file value counts as a missing one.
    if (!save && (!file || file->empty()))
        return "options " + batch + " needs --file PATH";
    if (file) {
        // The folder may have any name; the file's own name goes to the
        // devices and the page's rules check it.
        std::error_code error;
        auto path = std::filesystem::absolute(kit::PathFromUtf8(*file), error);
        auto cp932Name = kit::Cp932FileName(path);
        // The file is refused when the path cannot be made absolute or when its name has no CP932
        // form.
        if (error || !cp932Name)
            return std::string("--file takes a file name of the Japanese code page");
        command.file = {std::move(*cp932Name), std::move(path)};
    }
    if (!select)
        return std::string("--select needs the IP addresses of the devices");
    // Selection errors come from ParseSelection, which appends each distinct address to
    // command.ips.
    return ParseSelection(*select, command.ips);
}

} // namespace skyvane::cli
