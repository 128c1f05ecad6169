#pragma once

// Names of the handset's data files, the end-marker file that closes a melody
// transfer, and the texts Cordivo shows when a data file operation fails.

#include "cordivo/link/melody_names.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

enum class DataFile { Wireless, Mail, Ipcl, Sys, Tel };

// "dat_wireless_%s.ini", "dat_mail_%s.ini", "dat_ipcl_%s.ini", "dat_sys_%s.ini"
// or "dat_tel_%s.ini" with the handset identifier; the same name on the handset
// and on the PC. The identifier comes from the handset, so it must be letters
// and digits only (it is 12 hexadecimal digits) to form a name; nullopt
// otherwise, so that it can never lead out of the folder it is used in.
std::optional<std::string> DataFileName(DataFile file, std::string_view handsetId);

// The end marker (its name is the link's, which refuses a melody named so).
using kit::kEndMarkerFileName;
inline constexpr std::size_t kEndMarkerSize = 10; // zero bytes

// Creates (or replaces) the end-marker file in `folder` and returns its path;
// nullopt when it cannot be created, and the transfer then goes without it.
std::optional<std::filesystem::path> CreateEndMarkerFile(const std::filesystem::path& folder);

// String 105, shown when a data file cannot be written.
inline constexpr int kDataFileWriteFailedId = 105;
std::string DataFileWriteFailedText(); // CP932

} // namespace kit
