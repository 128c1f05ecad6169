// Driver for fuzz targets when libFuzzer is not available: feeds the target a
// fixed, reproducible series of generated inputs of growing length, plus any
// files named on the command line.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::mt19937 generator(1);
    for (int run = 0; run < 20000; ++run) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(run % 600));
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(generator());
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    return 0;
}
