/*
 * Checks PageActivation, which keeps the active page and the visited pages and answers each
 * Activate call with whether a device search should run. Start-up activates every page once and
 * then the main page. After that, a switch to a different page asks for a search only when the
 * view-change setting is nonzero and every page has been visited. The parameterised cases replay
 * start-up and a list of menu switches, then compare the whole list of answers and the final
 * active page.
 */
#include "skyvane/forms/page_activation.h"

#include <gtest/gtest.h>
#include <vector>

namespace skyvane {
namespace {

// Start-up activates the six pages in order and then the main page; each
// later entry is a switch made from the menu.
struct ActivationCase {
    const char* name;
    int viewChange;
    std::vector<int> switches;
    std::vector<bool> searches; // for the start-up's main page, then each switch
};

class ActivationRule : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationRule, SearchesOnlyWhenTheActivePageChangesAfterStartUp) {
    const auto& c = GetParam();
    PageActivation activation(c.viewChange);
    // The start-up loop never asks for a search, even with view change on, since it is still
    // visiting pages for the first time.
    for (int page = 0; page < kPageCount; ++page)
        EXPECT_FALSE(activation.Activate(page)) << "start-up activation of page " << page;
    // The main-page activation after the loop is the first recorded answer, so each searches list
    // has one more entry than switches.
    std::vector<bool> searches{activation.Activate(kMainPage)};
    for (int page : c.switches)
        searches.push_back(activation.Activate(page));
    EXPECT_EQ(searches, c.searches);
    EXPECT_EQ(activation.active(), c.switches.empty() ? kMainPage : c.switches.back());
}

// With view change 1 the answers are: main after start-up true, encryption true, encryption again
// false because the page did not change, then main, IP change and main all true. With 0, every
// answer is false.
INSTANTIATE_TEST_SUITE_P(Cases, ActivationRule,
                         ::testing::Values(ActivationCase{"AutomaticSearch",
                                                          1,
                                                          {kEncryptionPage, kEncryptionPage,
                                                           kMainPage, kIpChangePage, kMainPage},
                                                          {true, true, false, true, true, true}},
                                           ActivationCase{
                                               "ViewChangeOff",
                                               0,
                                               {kEncryptionPage, kOptionsPage, kMainPage},
                                               {false, false, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the main and diagram pages are visited here, so going back to main asks for no search. An
// index equal to kPageCount is out of range and throws.
TEST(ActivationRule, NoSearchBeforeEveryPageWasVisited) {
    PageActivation activation(1);
    EXPECT_FALSE(activation.Activate(kMainPage));
    EXPECT_FALSE(activation.Activate(kDiagramPage));
    EXPECT_FALSE(activation.Activate(kMainPage)) << "pages 1-4 not visited yet";
    EXPECT_TRUE(activation.visited(kDiagramPage));
    EXPECT_FALSE(activation.visited(kOptionsPage));
    EXPECT_THROW(activation.Activate(kPageCount), std::out_of_range);
}

} // namespace
} // namespace skyvane
