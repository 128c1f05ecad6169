/*
 * Checks parsing of the diagram, autoreg and acl commands, and a run of DiagramSession. The
 * session is driven by hand. Begin posts a request for band 1, and each OnResult, given a result
 * block for that band, either posts the next request or returns an exit code. The page text goes
 * to the output stream and failure messages go to the error stream.
 */
#include "common/text/cp932.h"
#include "skyvane/cli/cli_options.h"
#include "skyvane/cli/diagram_command.h"
#include "skyvane/cli/registration_command.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>
#include <sstream>

namespace skyvane::cli {
namespace {

// diagram takes no --select. autoreg and acl need a non-empty comma list of valid addresses, which
// is kept in the order given. A bare --select, a trailing comma, an octet of 256 and --json are
// all refused.
TEST(CommandLine, DiagramAutoregAndAcl) {
    struct Case {
        std::vector<std::string> arguments;
        bool ok;
        Options::Command command;
        std::vector<std::string> select;
    };
    using C = Options::Command;
    const Case cases[] = {
        {{"diagram"}, true, C::Diagram, {}},
        {{"--settings", "/tmp/S.ini", "--verbose", "diagram"}, true, C::Diagram, {}},
        {{"diagram", "--select", "10.0.0.1"}, false, C::Diagram, {}},
        {{"diagram", "extra"}, false, C::Diagram, {}},
        {{"autoreg", "--select", "10.0.0.1"}, true, C::AutoRegister, {"10.0.0.1"}},
        {{"acl", "--select", "10.0.0.5,10.0.0.2"}, true, C::Acl, {"10.0.0.5", "10.0.0.2"}},
        {{"acl"}, false, C::Acl, {}},
        {{"acl", "--select"}, false, C::Acl, {}},
        {{"acl", "--select", "10.0.0.5,"}, false, C::Acl, {}},
        {{"acl", "--select", "10.0.0.256"}, false, C::Acl, {}},
        {{"autoreg", "--select", "10.0.0.1", "--json"}, false, C::AutoRegister, {}},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseOptions(c.arguments);
        // ASSERT rather than EXPECT, so that a row that should parse but did not stops before its
        // options are dereferenced.
        ASSERT_EQ(parsed.options.has_value(), c.ok) << c.arguments[0] << ' ' << parsed.error;
        if (!c.ok)
            continue;
        EXPECT_EQ(parsed.options->command, c.command);
        EXPECT_EQ(parsed.options->select, c.select);
    }
}

// One block object answers both requests, with its fields rewritten in between; a failed band
// carries message 106 and no text.
TEST(DiagramCommand, PrintsThePageTextOrTheFailure) {
    struct Case {
        const char* name;
        bool firstBandOk;
        bool secondBandOk;
        std::string err;
        int exitCode;
    };
    const Case cases[] = {
        {"both bands", true, true, "", 0},
        // Band 802.11b/g has no access point to ask: shown as one without lists.
        {"single-band access points only", true, false, "", 0},
        {"no access point in either band", false, false,
         "106 対象装置との接続を確認してください。\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        DiagramSession session(out, err);
        auto step = session.Begin();
        ASSERT_EQ(step.posts.size(), 1U);
        EXPECT_EQ(std::get<DiagramRequest>(step.posts[0]->request).band, 1);
        // Cleared after Begin, so that only what the two results write is compared.
        err.str("");
        auto band = MessageBlock::make(code::ResultOf(code::kStartDiagram));
        band->ok = c.firstBandOk;
        band->messageId = c.firstBandOk ? 0 : 106;
        // The first band's text is Shift JIS with a CRLF ending, while the page is expected in
        // UTF-8 with no CR anywhere, so the session converts both encoding and line endings.
        band->text = c.firstBandOk ? kit::Sjis("<MU01>\r\n") : "";
        step = session.OnResult(*band);
        // The session asks for band 2 even after band 1 failed; only when both fail does it end
        // with exit code 1 and message 106.
        ASSERT_EQ(step.posts.size(), 1U);
        EXPECT_EQ(std::get<DiagramRequest>(step.posts[0]->request).band, 2);
        band->ok = c.secondBandOk;
        band->messageId = c.secondBandOk ? 0 : 106;
        // A failed second band with no text gives the same page as a successful one carrying
        // msg::kNoAccessPoint: the session prints that message under the 802.11bg heading either
        // way.
        band->text = c.secondBandOk ? SkyvaneStrings().Text(msg::kNoAccessPoint) : "";
        step = session.OnResult(*band);
        EXPECT_EQ(step.exitCode, c.exitCode);
        EXPECT_EQ(err.str(), c.err);
        if (c.exitCode == 0) {
            const std::string text = out.str();
            EXPECT_TRUE(text.starts_with("＜説明＞\n<主装置名>\n")) << text;
            EXPECT_TRUE(
                text.ends_with("\n＜接続図(802.11a)＞\n<MU01>\n\n＜接続図(802.11bg)＞\n"
                               "無線ｱｸｾｽﾎﾟｲﾝﾄが見当たりません。ＩＰアドレスを確認してください。\n"))
                << text;
            EXPECT_EQ(text.find('\r'), std::string::npos);
        } else {
            EXPECT_EQ(out.str(), "");
        }
    }
}

} // namespace
} // namespace skyvane::cli
