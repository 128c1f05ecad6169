/*
 * Builds the handset's data-file names from an identifier of letters and digits, writes the
 * end-marker file by an atomic replace, and gives the write-failure text.
 */
#include "cordivo/data/data_files.h"

#include "common/platform/atomic_file.h"
#include "common/text/cp932.h"

#include <algorithm>

namespace kit {

std::optional<std::string> DataFileName(DataFile file, std::string_view handsetId) {
    // An empty identifier, or any byte outside ASCII letters and digits such as a dot or slash,
    // gives nullopt; for example, Mail with "0A1B2C3D4E5F" gives "dat_mail_0A1B2C3D4E5F.ini".
    const bool safe =
        !handsetId.empty() && std::all_of(handsetId.begin(), handsetId.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
    if (!safe) {
        return std::nullopt;
    }
    std::string_view stem;
    switch (file) {
    case DataFile::Wireless:
        stem = "dat_wireless_";
        break;
    case DataFile::Mail:
        stem = "dat_mail_";
        break;
    case DataFile::Ipcl:
        stem = "dat_ipcl_";
        break;
    case DataFile::Sys:
        stem = "dat_sys_";
        break;
    case DataFile::Tel:
        stem = "dat_tel_";
        break;
    }
    return std::string(stem) + std::string(handsetId) + ".ini";
}

std::optional<std::filesystem::path> CreateEndMarkerFile(const std::filesystem::path& folder) {
    auto path = folder / std::string(kEndMarkerFileName);
    // The marker's content is kEndMarkerSize (10) zero bytes.
    if (!kit::ReplaceFileAtomically(path, std::string(kEndMarkerSize, '\0'))) {
        return std::nullopt;
    }
    return path;
}

std::string DataFileWriteFailedText() {
    return kit::Sjis("データファイルの作成に失敗しました");
}

} // namespace kit
