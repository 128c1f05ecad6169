#pragma once

// Cordivo's work folders below its program directory. They are computed when
// a login succeeds, because the handset's own folder is named after the
// identifier in the login reply; the dialogs create a folder when they first
// write into it.

#include <string>
#include <string_view>

namespace kit {

struct WorkFolders {
    std::string programFolder;    // the program directory
    std::string telBookFolder;    // "TELBOOK"
    std::string dataFolder;       // "DATA"
    std::string melodyFolder;     // "MELODY", melodies common to all handsets
    std::string melodyWorkFolder; // "MELODYWORK"
    std::string handsetFolder;    // "IPCL" + identifier
    bool operator==(const WorkFolders&) const = default;
};

// Every folder ends with the separator that ends `programDirectory` ("\" on
// Windows, "/" elsewhere). Creates no folder.
WorkFolders BuildWorkFolders(std::string_view programDirectory, std::string_view identifier);

// A name that the handset supplies (its identifier, a melody file name) may
// become part of a path only when it stays inside the folder it is put in:
// not empty, not "." or "..", no "/", "\" or ":" (the second byte of a CP932
// double-byte character is not taken for a "\"), and no control bytes.
bool IsSafeHandsetName(std::string_view cp932Name);

} // namespace kit
