#pragma once

// The command line of "skyvane-cli encrypt":
//   encrypt --band a|bg --type none|wep64|wep128|wep152|aes-ocb|aes-ccm|tkip
//           (--key KEY | --generate-key) --select IP[,IP...]
// A type without a key ("none") takes neither key option.

#include "skyvane/forms/encryption_key.h"
#include "skyvane/protocol/discovery_codec.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skyvane::cli {

struct EncryptOptions {
    Band band = Band::A;
    EncryptionChoice type = EncryptionChoice::None;
    std::string key; // as typed: checked against the type before anything is sent
    bool generateKey = false;
    std::vector<std::string> ips; // the rows to select, by IP text

    bool operator==(const EncryptOptions&) const = default;
};

// The name of a type on the command line, and the type of a name.
std::string_view TypeName(EncryptionChoice choice);
std::optional<EncryptionChoice> TypeByName(std::string_view name);

// Reads the arguments after "encrypt" (with any "--settings FILE" already
// taken out); an error text when they are not usable.
std::optional<std::string> ParseEncryptOptions(const std::vector<std::string>& arguments,
                                               EncryptOptions& options);

} // namespace skyvane::cli
