// Winlrz COMn "path": receives one file body from the handset over the serial
// port with ZMODEM (lrzsz's rz) and stores it at `path`. The body lands in a
// fresh folder beside the target first and replaces the target only when the
// transfer is complete, so a failed transfer leaves no half file.
// Exit code 1 on success, 2 for a bad call or port, 3 when the transfer fails.

#include "tools/transfer/run_zmodem.h"
#include "tools/transfer/serial_line.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kit::transfer;

namespace {

constexpr int kSuccess = 1;
constexpr int kBadCall = 2;
constexpr int kFailed = 3;

int Receive(int fd, const fs::path& target) {
    std::error_code ec;
    const fs::path folder =
        target.parent_path().empty() ? fs::current_path() : target.parent_path();
    fs::create_directories(folder, ec);
    std::string pattern = (folder / ".winlrz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "Winlrz: cannot create a work folder in %s\n", folder.c_str());
        return kFailed;
    }
    const fs::path work(pattern);
    int result = kFailed;
    // Restricted mode (rz's default) keeps the sender's name inside the folder.
    if (RunZmodem({"rz", "--binary", "--quiet", "--restricted"}, fd, work.string())) {
        fs::path received;
        int files = 0;
        for (const auto& entry : fs::directory_iterator(work, ec)) {
            if (entry.is_regular_file()) {
                received = entry.path();
                ++files;
            }
        }
        if (files == 1) {
            fs::rename(received, target, ec);
            result = ec ? kFailed : kSuccess;
        }
    }
    fs::remove_all(work, ec);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || ParseComPortName(argv[1]) == 0 || argv[2][0] == '\0') {
        std::fprintf(stderr, "usage: Winlrz COMn path\n");
        return kBadCall;
    }
    // Cordivo stops a transfer that outlives its limit; the work folder goes too.
    StopOnTermination();
    std::string error;
    const int fd = OpenSerialLine(ParseComPortName(argv[1]), error);
    if (fd < 0) {
        std::fprintf(stderr, "Winlrz: %s\n", error.c_str());
        return kBadCall;
    }
    const int result = Receive(fd, fs::path(argv[2]));
    ::close(fd);
    return result;
}
