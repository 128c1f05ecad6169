#pragma once

// What one Cordivo run shares between its dialogs and its link thread: the
// transfer list, the handset identifier and the work folders named after it.
// The dialogs write the transfer list only while no transfer runs; the link
// thread writes the identifier and folders only at login.

#include "cordivo/link/link_types.h"
#include "cordivo/link/work_folders.h"

#include <filesystem>
#include <string>

namespace kit {

struct LinkSession {
    std::filesystem::path programDirectory;
    TransferList transfers;
    std::string handsetIdentifier; // 12 characters, the last successful login wins
    WorkFolders folders;
};

} // namespace kit
