#pragma once

// The command line of "skyvane-cli options":
//   options save --select IP[,IP...]
//   options update|firmware --file PATH --select IP[,IP...]
// PATH is a file as the page's file dialog gives one: its name is what the
// page's rules check and what the operations get (they look for it in the
// program directory), its full path what Cordivo gets.

#include "skyvane/forms/options_form.h"

#include <optional>
#include <string>
#include <vector>

namespace skyvane::cli {

struct OptionsCommand {
    enum class Batch { Save, Update, Firmware } batch = Batch::Save;
    ChosenFile file;              // the name in CP932; the path made absolute
    std::vector<std::string> ips; // the rows to select, by IP text

    bool operator==(const OptionsCommand&) const = default;
};

// Reads the arguments after "options" (with "--settings FILE" and "--verbose"
// already taken out); an error text when they are not usable.
std::optional<std::string> ParseOptionsCommand(const std::vector<std::string>& arguments,
                                               OptionsCommand& command);

} // namespace skyvane::cli
