/*
 * Checks the registration page's two planners and the queue they fill. QueueAutoRegister takes one
 * non-handset row and queues one auto-register block. QueueAclAddition takes one handset or
 * station together with AP2 rows and queues one ACL block per AP2, each carrying the terminal's
 * MAC in an allow command. A nonzero return is the message shown, and in that case the queue stays
 * empty. The batch test answers the queue with hand-built results to see what is posted, marked,
 * stopped and discarded.
 */
#include "skyvane/forms/page_messages.h"
#include "skyvane/forms/registration_form.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

DeviceRow Row(const char* kind, const char* ip, const char* mac) {
    DeviceRow row;
    row.text[kColumnKindName] = kind;
    row.text[kColumnIp] = ip;
    row.text[kColumnMac] = mac;
    row.text[kColumnUser] = std::string("user-") + ip;
    row.text[kColumnPassword] = "pw";
    return row;
}

const DeviceRow kAp = Row("AP", "10.0.0.1", "0080451200a1");
const DeviceRow kAp2a = Row("AP2", "10.0.0.2", "0080451200a2");
const DeviceRow kAp2b = Row("AP2", "10.0.0.3", "0080451200a3");
const DeviceRow kAp2c = Row("AP2", "10.0.0.4", "0080451200a4");
const DeviceRow kSt = Row("ST", "10.0.0.5", "0080451200c5");
const DeviceRow kHandset = Row("IPCL", "10.0.0.6", "0080451200d6");
const DeviceRow kOther = Row("--", "10.0.0.7", "0080451200e7");

// Builds the result an ACL-add block gets back, with the device IP as its text, as the operations
// return it.
MessageBlockPtr Done(const std::string& ip, bool ok, int message = 0) {
    auto result = MessageBlock::make(code::ResultOf(code::kStartAclAdd));
    result->ok = ok;
    result->messageId = message;
    result->text = ip;
    return result;
}

// Several rows are refused before a lone handset is. The posted kind follows the row: AP gives 1,
// while AP2 and ST both give 8.
TEST(AutoRegisterSelection, OneRowNotAHandset) {
    struct Case {
        SelectedRows selected;
        int message;
        int kind;
    };
    const Case cases[] = {
        {{}, msg::kSelectDevice, 0},
        {{&kAp, &kAp2a}, msg::kSeveralSelected, 0},
        {{&kHandset, &kAp}, msg::kSeveralSelected, 0},
        {{&kHandset}, msg::kHandsetNotAllowed, 0},
        {{&kAp}, 0, 1},
        {{&kAp2a}, 0, 8},
        {{&kSt}, 0, 8},
    };
    for (const auto& c : cases) {
        BatchQueue queue(AutoRegisterFailureStops);
        EXPECT_EQ(QueueAutoRegister(c.selected, queue), c.message);
        // A refused selection leaves the queue empty, and an accepted one must fill it.
        EXPECT_EQ(queue.Empty(), c.message != 0);
        if (c.message != 0)
            continue;
        const auto posts = queue.Start();
        ASSERT_EQ(posts.size(), 1U);
        // The request copies the MAC, IP, user and password straight from the one selected row.
        const auto& request = std::get<AutoRegisterRequest>(posts[0].block->request);
        const DeviceRow& row = *c.selected.front();
        EXPECT_EQ(posts[0].block->code, code::kStartAutoRegister);
        EXPECT_EQ(request.console.kind, c.kind);
        EXPECT_EQ(request.mac, row[kColumnMac]);
        EXPECT_EQ(request.console.ip, row[kColumnIp]);
        EXPECT_EQ(request.console.user, row[kColumnUser]);
        EXPECT_EQ(request.console.password, "pw");
    }
}

// Rows of an unknown kind (--) neither count as terminals nor spoil the mix. A plain AP is refused
// as unsuitable when AP2 rows are present, and gives no-access-point when it is the only access
// point.
TEST(AclSelection, OneHandsetOrStationAndDualBandAccessPointsOnly) {
    struct Case {
        const char* name;
        SelectedRows selected;
        int message;
    };
    const Case cases[] = {
        {"nothing", {}, msg::kNoTerminalSelected},
        {"access points alone", {&kAp2a, &kAp2b}, msg::kNoTerminalSelected},
        {"handset and station", {&kHandset, &kSt, &kAp2a}, msg::kSeveralTerminalsSelected},
        {"handset alone", {&kHandset}, msg::kNoAccessPointSelected},
        {"handset and an AP", {&kHandset, &kAp}, msg::kNoAccessPointSelected},
        {"AP among AP2", {&kAp2a, &kAp, &kHandset}, msg::kUnsuitableCombination},
        {"handset and AP2, unknown kinds pass", {&kHandset, &kAp2a, &kOther}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BatchQueue queue(AclFailureStops);
        EXPECT_EQ(QueueAclAddition(c.selected, queue), c.message);
        EXPECT_EQ(queue.Empty(), c.message != 0);
    }
    // The twelve hex digits become six colon-separated pairs after "set acl allow".
    EXPECT_EQ(AclAllowCommand("0080451200d6"), "set acl allow 00:80:45:12:00:d6");
}

TEST(AclBatch, StationAndThreeAccessPointsOnlyTheThirdWaits) {
    BatchQueue queue(AclFailureStops);
    // The station is the terminal and the three AP2 rows are the targets, so every block carries
    // the station's MAC 0080451200c5 and goes to an AP2 with kind 8.
    ASSERT_EQ(QueueAclAddition({&kAp2a, &kSt, &kAp2b, &kAp2c}, queue), 0);
    std::vector<std::string> posted;
    std::vector<int> waits;
    auto take = [&](std::vector<BatchPost> posts) {
        for (const auto& post : posts) {
            const auto& request = std::get<ConsoleRequest>(post.block->request);
            EXPECT_EQ(post.block->code, code::kStartAclAdd);
            EXPECT_EQ(request.kind, 8);
            EXPECT_EQ(request.commands,
                      std::vector<std::string>{"set acl allow 00:80:45:12:00:c5"});
            posted.push_back(request.ip);
            waits.push_back(request.waitForRestart);
        }
    };
    // Start posts only the first block and each OnResult posts the next one. So posted grows by
    // one per step, and only the third block has the restart-wait flag set.
    take(queue.Start());
    // A failed access point in the middle is only marked; the batch goes on.
    auto step = queue.OnResult(*Done("10.0.0.2", true));
    EXPECT_EQ(step.outcome, BatchStep::Outcome::Continue);
    take(std::move(step.posts));
    step = queue.OnResult(*Done("10.0.0.3", false, msg::kSetAgain));
    EXPECT_EQ(step.outcome, BatchStep::Outcome::Continue);
    // The marks hold exactly the failed row, with ok false, while the outcome stays Continue.
    ASSERT_EQ(step.marks.size(), 1U);
    EXPECT_FALSE(step.marks[0].ok);
    take(std::move(step.posts));
    step = queue.OnResult(*Done("10.0.0.4", true));
    EXPECT_EQ(step.outcome, BatchStep::Outcome::Finished);
    EXPECT_EQ(posted, (std::vector<std::string>{"10.0.0.2", "10.0.0.3", "10.0.0.4"}));
    EXPECT_EQ(waits, (std::vector<int>{0, 0, 1}));

    // A cancel stops it, and the rest never goes out.
    BatchQueue cancelled(AclFailureStops);
    ASSERT_EQ(QueueAclAddition({&kHandset, &kAp2a, &kAp2b, &kAp2c}, cancelled), 0);
    cancelled.Start();
    // A kCancelled result stops the batch with that message. The two AP2 rows not yet posted come
    // back as discarded, in queue order.
    step = cancelled.OnResult(*Done("10.0.0.2", false, msg::kCancelled));
    EXPECT_EQ(step.outcome, BatchStep::Outcome::Stopped);
    EXPECT_EQ(step.messageId, msg::kCancelled);
    EXPECT_EQ(step.discarded, (std::vector<BatchRow>{{"10.0.0.3", "AP2"}, {"10.0.0.4", "AP2"}}));
}

} // namespace
} // namespace skyvane
