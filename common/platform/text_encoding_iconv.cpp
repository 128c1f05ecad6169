/*
 * Converts a whole buffer between encodings through one iconv descriptor per call. Each chunk's
 * output is appended, and any invalid input or substituted character counts as failure.
 */
#include "common/platform/text_encoding.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace kit {
namespace {

const char* IconvName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Cp932:
        return "CP932";
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16Le:
        return "UTF-16LE";
    }
    return "";
}

} // namespace

// One iconv conversion of a whole buffer. The descriptor is opened per call so
// the function is safe on every thread.
std::optional<std::string> ConvertText(std::string_view bytes, TextEncoding from, TextEncoding to) {
    iconv_t cd = iconv_open(IconvName(to), IconvName(from));
    // iconv_open reports an unsupported pair as (iconv_t)-1.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string out;
    // Four output bytes per input byte plus slack usually covers the input in one pass. When it
    // does not, iconv stops with E2BIG, the filled chunk is appended, and the loop goes on.
    std::vector<char> chunk(4 * bytes.size() + 16);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = chunk.data();
        std::size_t outLeft = chunk.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(chunk.data(), chunk.size() - outLeft);
        // E2BIG only means the chunk filled up. Any other error, such as invalid or cut-off input,
        // ends the conversion.
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
        if (rc != static_cast<std::size_t>(-1) && rc > 0) {
            // Irreversible conversions (characters replaced) count as failure.
            ok = false;
            break;
        }
    }
    if (ok) {
        char* outPtr = chunk.data();
        std::size_t outLeft = chunk.size();
        // The call with null input writes any closing shift sequence the target encoding needs.
        if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            ok = false;
        }
        out.append(chunk.data(), chunk.size() - outLeft);
    }
    iconv_close(cd);
    if (!ok) {
        return std::nullopt;
    }
    return out;
}

} // namespace kit
