#include "cordivo/link/work_folders.h"

#include "common/text/cp932.h"

namespace kit {

WorkFolders BuildWorkFolders(std::string_view programDirectory, std::string_view identifier) {
    const std::string base(programDirectory);
    const char separator = base.empty() ? '/' : base.back();
    const auto folder = [&](std::string_view name) { return base + std::string(name) + separator; };
    WorkFolders folders;
    folders.programFolder = base;
    folders.telBookFolder = folder("TELBOOK");
    folders.dataFolder = folder("DATA");
    folders.melodyFolder = folder("MELODY");
    folders.melodyWorkFolder = folder("MELODYWORK");
    folders.handsetFolder = folder("IPCL" + std::string(identifier));
    return folders;
}

bool IsSafeHandsetName(std::string_view cp932Name) {
    if (cp932Name.empty() || cp932Name == "." || cp932Name == "..") {
        return false;
    }
    for (std::size_t i = 0; i < cp932Name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932Name[i]);
        if (IsLeadByte(byte) && i + 1 < cp932Name.size() &&
            IsTrailByte(static_cast<unsigned char>(cp932Name[i + 1]))) {
            ++i;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F || byte == '/' || byte == '\\' || byte == ':') {
            return false;
        }
    }
    return true;
}

} // namespace kit
