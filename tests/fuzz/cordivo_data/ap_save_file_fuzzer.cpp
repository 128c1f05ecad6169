// Access point save file import on arbitrary file contents and names: no
// crash, no read outside a line, and the encryption type is always one the profile knows.

#include "cordivo/data/ap_save_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto settings = kit::ParseApSaveFile(text);
    if (settings.encryptionType != "0" && settings.encryptionType != "1" &&
        settings.encryptionType != "2") {
        std::abort();
    }
    if (const auto mac = kit::ApSaveFileMacAddress(text); mac && mac->size() != 12) {
        std::abort();
    }
    return 0;
}
