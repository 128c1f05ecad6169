// Winsz COMn "path": sends the file at `path` to the handset over the serial
// port with ZMODEM (lrzsz's sz), escaping every control byte on the line.
// Exit code 1 on success, 2 for a bad call, port or file, 3 when the
// transfer fails.

#include "tools/transfer/run_zmodem.h"
#include "tools/transfer/serial_line.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace kit::transfer;

int main(int argc, char** argv) {
    if (argc != 3 || ParseComPortName(argv[1]) == 0) {
        std::fprintf(stderr, "usage: Winsz COMn path\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(argv[2], ec)) {
        std::fprintf(stderr, "Winsz: no file %s\n", argv[2]);
        return 2;
    }
    StopOnTermination();
    std::string error;
    const int fd = OpenSerialLine(ParseComPortName(argv[1]), error);
    if (fd < 0) {
        std::fprintf(stderr, "Winsz: %s\n", error.c_str());
        return 2;
    }
    const bool sent = RunZmodem({"sz", "--binary", "--escape", "--quiet", argv[2]}, fd);
    ::close(fd);
    return sent ? 1 : 3;
}
