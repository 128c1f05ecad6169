/*
 * Rewrites an ini file for each case and checks ReadBatchWidth against it. The width comes from
 * DEVICES in the PARALLEL section and is capped at 100. It is 1 when the file, section or key is
 * missing, or when the value is zero, negative, not a number or too large to wrap to anything
 * else.
 */
#include "skyvane/forms/batch_width.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace skyvane {
namespace {

TEST(BatchWidth, ReadFromTheParallelSection) {
    const kit::test::TempDir dir;
    const auto file = dir.path() / "Skyvane.ini";
    struct Case {
        const char* text;
        std::size_t width;
    };
    for (const Case& c : {
             Case{"", 1}, Case{"[SOCK]\r\nPORTNO=60060\r\n", 1},
             Case{"[PARALLEL]\r\nDEVICES=5\r\n", 5}, Case{"[PARALLEL]\r\nDEVICES=20\r\n", 20},
             Case{"[PARALLEL]\r\nDEVICES=0\r\n", 1}, Case{"[PARALLEL]\r\nDEVICES=-3\r\n", 1},
             Case{"[PARALLEL]\r\nDEVICES=many\r\n", 1}, Case{"[PARALLEL]\r\nDEVICES=101\r\n", 100},
             Case{"[PARALLEL]\r\nDEVICES=4294967297\r\n", 1}, // wraps to 1
         }) {
        SCOPED_TRACE(c.text);
        // Binary mode keeps the written \r\n line ends as they are.
        std::ofstream(file, std::ios::binary) << c.text;
        EXPECT_EQ(ReadBatchWidth(file), c.width);
    }
    std::filesystem::remove(file);
    EXPECT_EQ(ReadBatchWidth(file), 1u); // no file
}

} // namespace
} // namespace skyvane
