/*
 * Whole command lines go through ParseOptions, which must accept or refuse each one and, when it
 * accepts, set parallel to the given count or to 0. The cases put --parallel both before and after
 * the command, and they try values at and just past each end of 1..100.
 */
#include "skyvane/cli/cli_options.h"

#include <gtest/gtest.h>
#include <sstream>

namespace skyvane::cli {
namespace {

// --parallel N with a batch command (encrypt, options, acl): 1..100 blocks at
// once; not given, 0 (the settings file decides); a command of one request
// does not take it.
TEST(ParallelOption, AcceptsOneToOneHundredBeforeABatchCommand) {
    struct Case {
        const char* line;
        bool ok;
        std::size_t parallel;
    } cases[] = {
        {"encrypt --band a --type none --select 10.0.0.1", true, 0},
        {"--parallel 20 encrypt --band a --type none --select 10.0.0.1", true, 20},
        {"encrypt --band a --type none --select 10.0.0.1 --parallel 1", true, 1},
        {"--parallel 100 encrypt --band a --type none --select 10.0.0.1", true, 100},
        {"--parallel 0 encrypt --band a --type none --select 10.0.0.1", false, 0},
        {"--parallel 101 encrypt --band a --type none --select 10.0.0.1", false, 0},
        {"--parallel -2 encrypt --band a --type none --select 10.0.0.1", false, 0},
        {"--parallel many encrypt --band a --type none --select 10.0.0.1", false, 0},
        {"encrypt --band a --type none --select 10.0.0.1 --parallel", false, 0},
        {"--parallel 2 save --ip 10.0.0.1 --kind AP --user u --password p --file f.txt", false, 0},
        {"options save --select 10.0.0.1,10.0.0.2 --parallel 3", true, 3},
        {"--parallel 5 acl --select 10.0.0.1,10.0.0.2", true, 5},
        {"acl --select 10.0.0.1,10.0.0.2 --parallel 101", false, 0},
        {"--parallel 5 autoreg --select 10.0.0.1", false, 0},
        {"--parallel 5 diagram", false, 0},
    };
    // The line is split at blanks, the same way the Words helper does it.
    for (const auto& c : cases) {
        std::vector<std::string> words;
        std::istringstream in(c.line);
        for (std::string word; in >> word;)
            words.push_back(word);
        const auto parsed = ParseOptions(words);
        EXPECT_EQ(parsed.options.has_value(), c.ok) << c.line << ": " << parsed.error;
        // Only accepted lines have their count compared, so the 0 written for refused lines is
        // never read.
        if (parsed.options)
            EXPECT_EQ(parsed.options->parallel, c.parallel) << c.line;
    }
}

} // namespace
} // namespace skyvane::cli
