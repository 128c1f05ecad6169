// Section reader and in-place section update on arbitrary file contents: no
// crash, a rewrite is stable, values read and written back change no line, and
// read again they stay the same.

#include "common/platform/atomic_file.h"
#include "cordivo/data/section_files.h"
#include "tests/fuzz/cordivo_data/fuzz_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> entries = {"version=9", "UserName=x=y", "Quote=1"};
    if (const auto once = kit::RewriteSection(text, "Mail", entries)) {
        if (kit::RewriteSection(*once, "Mail", entries) != *once) {
            std::abort();
        }
    } else if (text.find("[Mail]") != std::string_view::npos) {
        std::abort();
    }

    const kit::fuzz::ScratchFile file("cordivo-fuzz-dat_mail.ini", data, size);
    const auto& path = file.path();
    const auto values = kit::ReadMailSection(path);
    if (!values) {
        std::abort(); // the scratch file reads whole
    }
    if (kit::WriteMailSection(path, *values)) {
        // What was read goes back to the lines it came from: writing it back
        // changes nothing but the line ends.
        if (kit::ReadWholeFile(path) != kit::RewriteSection(text, "Mail", {})) {
            std::abort();
        }
        if (!(kit::ReadMailSection(path) == values)) {
            std::abort();
        }
    } else if (kit::ReadWholeFile(path) != std::string(text)) {
        std::abort(); // a failed update must leave the file as it was
    }
    return 0;
}
