// A stand-in for a kit program in process tests. It writes the arguments it
// was given, one per line, to "<its own path>.args" and exits with the number
// in "<its own path>.exit" (0 when that file is missing).

#include <fstream>

int main(int argc, char** argv) {
    const std::string self = argv[0];
    std::ofstream arguments(self + ".args", std::ios::binary);
    for (int i = 1; i < argc; ++i) {
        arguments << argv[i] << '\n';
    }
    int code = 0;
    std::ifstream(self + ".exit") >> code;
    return code;
}
