#include "common/text/cp932.h"
#include "skyvane/forms/diagram_run.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

// One band's result: its diagram text, or a failure message.
struct BandResult {
    bool ok;
    int message;
};

const BandResult kData{true, 0};
const BandResult kNoAccessPoint{false, msg::kCheckConnection};

struct RunCase {
    const char* name;
    std::vector<BandResult> bands; // band 1, then band 2 when the run asks for it
    int message;                   // shown when the run ends
    // The page's new text after the explanation; std::nullopt: it keeps its
    // text; "": emptied.
    std::optional<std::string> shown;
};

MessageBlockPtr Band(const BandResult& band, int number) {
    auto result = MessageBlock::make(code::ResultOf(code::kStartDiagram));
    result->ok = band.ok;
    result->messageId = band.message;
    if (band.ok)
        result->text = "<MU0" + std::to_string(number) + ">\r\n";
    return result;
}

// A band that no access point serves shows as one without station lists;
// only a site where neither band has one fails with 106.
TEST(DiagramRun, ShowsTheBandsThatHaveData) {
    const std::string none = SkyvaneStrings().Text(msg::kNoAccessPoint);
    const std::string bg = kit::Sjis("\r\n＜接続図(802.11bg)＞\r\n");
    const RunCase cases[] = {
        {"both bands", {kData, kData}, 0, "<MU01>\r\n" + bg + "<MU02>\r\n"},
        {"only single-band access points", {kData, kNoAccessPoint}, 0, "<MU01>\r\n" + bg + none},
        {"only 802.11b/g", {kNoAccessPoint, kData}, 0, none + bg + "<MU02>\r\n"},
        {"no access point at all", {kNoAccessPoint, kNoAccessPoint}, 106, ""},
        {"network failure in band a", {{false, msg::kNetworkFailed}}, 105, ""},
        {"network failure after an empty band a",
         {kNoAccessPoint, {false, msg::kNetworkFailed}},
         105,
         ""},
        {"cancel keeps the shown text", {kNoAccessPoint, {false, msg::kCancelled}}, 118, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiagramRun run;
        MessageBlockPtr request = run.Start();
        std::optional<DiagramRun::Outcome> outcome;
        for (std::size_t i = 0; i < c.bands.size(); ++i) {
            ASSERT_TRUE(request) << "band " << i + 1 << " asked for";
            EXPECT_EQ(std::get<DiagramRequest>(request->request).band, static_cast<int>(i) + 1);
            outcome = run.OnResult(*Band(c.bands[i], static_cast<int>(i) + 1));
            ASSERT_TRUE(outcome);
            request = std::move(outcome->next);
        }
        EXPECT_FALSE(request);
        EXPECT_TRUE(outcome->finished);
        EXPECT_EQ(outcome->message, c.message);
        if (!c.shown || c.shown->empty()) {
            EXPECT_EQ(outcome->shown, c.shown);
            continue;
        }
        ASSERT_TRUE(outcome->shown);
        const std::string a = kit::Sjis("＜接続図(802.11a)＞\r\n");
        const std::size_t at = outcome->shown->find(a);
        ASSERT_NE(at, std::string::npos);
        EXPECT_TRUE(outcome->shown->starts_with(kit::Sjis("＜説明＞\r\n")));
        EXPECT_EQ(outcome->shown->substr(at + a.size()), *c.shown);
    }
}

} // namespace
} // namespace skyvane
