/*
 * Parses the encrypt command's arguments into EncryptOptions. The kNames table maps each
 * EncryptionChoice to its command-line name and back. ParseEncryptOptions first collects each
 * option's value, then checks them together. It returns the first error text it finds, or
 * otherwise whatever ParseSelection returns.
 */
#include "skyvane/cli/encrypt_options.h"

#include "skyvane/cli/selection.h"

#include <algorithm>
#include <array>
#include <utility>

namespace skyvane::cli {
namespace {

constexpr std::array<std::pair<EncryptionChoice, std::string_view>, 7> kNames = {{
    {EncryptionChoice::None, "none"},
    {EncryptionChoice::Wep64, "wep64"},
    {EncryptionChoice::Wep128, "wep128"},
    {EncryptionChoice::Wep152, "wep152"},
    {EncryptionChoice::AesOcb, "aes-ocb"},
    {EncryptionChoice::AesCcm, "aes-ccm"},
    {EncryptionChoice::Tkip, "tkip"},
}};

} // namespace

// Linear lookup; a choice not in the table gives an empty view.
std::string_view TypeName(EncryptionChoice choice) {
    for (const auto& [c, name] : kNames) {
        if (c == choice)
            return name;
    }
    return {};
}

std::optional<EncryptionChoice> TypeByName(std::string_view name) {
    for (const auto& [choice, n] : kNames) {
        if (n == name)
            return choice;
    }
    return std::nullopt;
}

std::optional<std::string> ParseEncryptOptions(const std::vector<std::string>& arguments,
                                               EncryptOptions& options) {
    std::optional<std::string> band, type, key, select;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A flag with no value; giving it twice is not an error.
        if (argument == "--generate-key") {
            options.generateKey = true;
            continue;
        }
        // Points at the slot for a value option, so one path handles a missing value and a repeat.
        std::optional<std::string>* value = argument == "--band"     ? &band
                                            : argument == "--type"   ? &type
                                            : argument == "--key"    ? &key
                                            : argument == "--select" ? &select
                                                                     : nullptr;
        if (value == nullptr)
            return "unexpected argument: " + argument;
        // For example, "--band" as the last argument gives "--band needs a value".
        if (i + 1 >= arguments.size())
            return argument + " needs a value";
        if (value->has_value())
            return argument + " is given twice";
        *value = arguments[++i];
    }
    // Comparing the optional with a text also rejects a missing --band, so band holds a value when
    // it is dereferenced below.
    if (band != "a" && band != "bg")
        return std::string("--band needs a or bg");
    options.band = *band == "a" ? Band::A : Band::BG;
    // A missing --type and an unknown name give the same error.
    const auto choice = type ? TypeByName(*type) : std::nullopt;
    if (!choice)
        return std::string("--type needs none, wep64, wep128, wep152, aes-ocb, aes-ccm or tkip");
    options.type = *choice;
    if (key && options.generateKey)
        return std::string("--key and --generate-key exclude each other");
    // A type is keyed when its code is not kEncryptionNone; "none" takes neither key option.
    const bool keyed = TypeOf(options.type).code != kEncryptionNone;
    if (keyed && !key && !options.generateKey)
        return std::string("--key KEY or --generate-key is needed for this type");
    if (!keyed && options.generateKey)
        return std::string("--generate-key needs a type with a key");
    // The key is empty when it will be generated and for "none".
    options.key = key.value_or("");
    if (!select)
        return std::string("--select needs the IP addresses of the devices");
    // All other fields are filled by now; the selection parser's result is returned as this
    // function's result.
    return ParseSelection(*select, options.ips);
}

} // namespace skyvane::cli
