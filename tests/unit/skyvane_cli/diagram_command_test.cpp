#include "common/text/cp932.h"
#include "skyvane/cli/command_runner.h"
#include "skyvane/cli/diagram_command.h"

#include <gtest/gtest.h>

namespace skyvane::cli {
namespace {

TEST(CommandLine, CommonOptionsCommandAndTheRest) {
    using Line = std::optional<CommandLine>;
    struct Case {
        std::vector<std::string> arguments;
        Line expected;
    };
    const Case cases[] = {
        {{"diagram"}, CommandLine{"", false, "diagram", {}}},
        {{"--settings", "diagram", "diagram"}, CommandLine{"diagram", false, "diagram", {}}},
        {{"acl", "--verbose", "--select", "10.0.0.1,10.0.0.2", "--settings", "/tmp/S.ini"},
         CommandLine{"/tmp/S.ini", true, "acl", {"--select", "10.0.0.1,10.0.0.2"}}},
        {{"diagram", "extra"}, CommandLine{"", false, "diagram", {"extra"}}},
        {{"diagram", "--settings"}, std::nullopt},
        {{"--settings", "a", "--settings", "b", "diagram"}, std::nullopt},
        {{"--verbose", "--verbose", "diagram"}, std::nullopt},
        {{}, CommandLine{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.arguments), c.expected) << c.arguments.size();
}

TEST(DiagramOutput, UtfEightWithOneLinePerCrLf) {
    EXPECT_EQ(DiagramOutput(kit::Sjis("<主装置名未設定>\r\n    +----<>\r\n\r\n")),
              "<主装置名未設定>\n    +----<>\n\n");
    EXPECT_EQ(DiagramOutput(kit::Sjis("a\rb\r\nc")), "a\rb\nc\n") << "the last line is ended";
    EXPECT_EQ(DiagramOutput(""), "\n");
}

} // namespace
} // namespace skyvane::cli
