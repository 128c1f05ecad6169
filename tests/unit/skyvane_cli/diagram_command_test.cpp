#include "common/text/cp932.h"
#include "skyvane/cli/command_runner.h"
#include "skyvane/cli/diagram_command.h"

#include <gtest/gtest.h>

namespace skyvane::cli {
namespace {

TEST(CommandLine, CommandWordAndSettingsOnly) {
    struct Case {
        std::vector<std::string> arguments;
        std::string command;
        std::optional<std::string> settings;
    };
    const Case cases[] = {
        {{"diagram"}, "diagram", ""},
        {{"--settings", "diagram", "diagram"}, "diagram", "diagram"},
        {{"diagram", "--settings", "/tmp/S.ini"}, "diagram", "/tmp/S.ini"},
        {{"diagram", "extra"}, "diagram", std::nullopt},
        {{"diagram", "--json"}, "diagram", std::nullopt},
        {{"diagram", "--settings"}, "diagram", std::nullopt},
        {{"--settings", "a", "--settings", "b", "diagram"}, "diagram", std::nullopt},
        {{}, "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandName(c.arguments), c.command);
        EXPECT_EQ(SettingsFileOnly(c.arguments), c.settings) << c.arguments.size();
    }
}

TEST(DiagramOutput, UtfEightWithOneLinePerCrLf) {
    EXPECT_EQ(DiagramOutput(kit::Sjis("<主装置名未設定>\r\n    +----<>\r\n\r\n")),
              "<主装置名未設定>\n    +----<>\n\n");
    EXPECT_EQ(DiagramOutput(kit::Sjis("a\rb\r\nc")), "a\rb\nc\n") << "the last line is ended";
    EXPECT_EQ(DiagramOutput(""), "\n");
}

} // namespace
} // namespace skyvane::cli
