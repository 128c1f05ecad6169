/*
 * Tests CAtEntView's two batch buttons, auto-registration of one access point and ACL auto-add. It
 * runs them against a FakeHost that records posted requests and progress text, and a MessageScript
 * that captures message boxes. The fixture fills the list from one search result, giving the row
 * order in its comment. A button press either shows one refusal message or posts requests and sets
 * progress. The tests then feed results through Deliver as the host would, and check the posts,
 * the result column's OK/NG marks, progress and messages. host.batchWidth decides whether access
 * points are posted one after another or together.
 */
#include "common/ui/message_box.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/atent_view.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "tests/gui/skyvane_pages/fake_host.h"
#include "tests/support/device_records.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace skyvane {
namespace {

using test::FakeHost;
using test::Result;

using test::Device;

// Message text for an id, compared with the captured message boxes.
std::string Text(int id) {
    return SkyvaneStrings().Text(id);
}

class AtEntViewTest : public ::testing::Test {
protected:
    // List order after the fill: 0 AP .1, 1 AP2 .2, 2 AP2 .3, 3 AP2 .4,
    // 4 IPCL .6, 5 ST .5.
    AtEntViewTest() : view(host) {
        view.show();
        // The devices arrive out of list order, so the row indices used below rely on the view's
        // own ordering after the fill.
        auto result = Result(code::kStartSearch, true);
        result->devices = {Device(kKindStation, "10.0.0.5", "0080451200c5"),
                           Device(kKindDualBandAccessPoint, "10.0.0.4", "0080451200a4"),
                           Device(kKindHandset, "10.0.0.6", "0080451200d6"),
                           Device(kKindDualBandAccessPoint, "10.0.0.2", "0080451200a2"),
                           Device(kKindAccessPoint, "10.0.0.1", "0080451200a1"),
                           Device(kKindDualBandAccessPoint, "10.0.0.3", "0080451200a3")};
        view.Deliver(std::move(result));
    }
    void Press(const char* id) {
        QTest::mouseClick(view.findChild<QPushButton*>(QString::fromLatin1(id)), Qt::LeftButton);
    }
    // IP of the i-th posted request: the console part of an auto-registration, otherwise the
    // ConsoleRequest itself. std::get throws for any other request type.
    std::string PostedIp(std::size_t i) const {
        const auto& request = host.posted.at(i)->request;
        if (const auto* registration = std::get_if<AutoRegisterRequest>(&request))
            return registration->console.ip;
        return std::get<ConsoleRequest>(request).ip;
    }
    // Feeds the view a result for one device, named by its IP in text, as the host would after a
    // request ends.
    void Answer(std::uint32_t start, const std::string& ip, bool ok, int message = 0) {
        auto result = Result(start, ok, message);
        result->text = ip;
        view.Deliver(std::move(result));
    }
    // The result column of every row, in list order.
    std::vector<std::string> ResultColumn() {
        std::vector<std::string> column;
        for (const auto& row : view.List().Model().rows())
            column.push_back(row[kColumnResult]);
        return column;
    }

    // Declared before view because view is built from host, and members are initialised in
    // declaration order.
    FakeHost host;
    CAtEntView view;
    kit::ui::MessageScript messages;
};

TEST_F(AtEntViewTest, SelectionsThePageRefuses) {
    struct Case {
        std::vector<int> selected;
        const char* button;
        int message;
    };
    // Each case is a row selection the page must refuse. Auto-registration wants exactly one
    // non-handset row. ACL add wants exactly one terminal (row 4 or 5) plus access points, and
    // mixing row 0 with the dual-band rows is refused as unsuitable.
    const Case cases[] = {
        {{}, "autoRegisterButton", msg::kSelectDevice},
        {{0, 1}, "autoRegisterButton", msg::kSeveralSelected},
        {{4}, "autoRegisterButton", msg::kHandsetNotAllowed},
        {{1, 2}, "aclAutoAddButton", msg::kNoTerminalSelected},
        {{4, 5, 1}, "aclAutoAddButton", msg::kSeveralTerminalsSelected},
        {{5}, "aclAutoAddButton", msg::kNoAccessPointSelected},
        {{0, 1, 4}, "aclAutoAddButton", msg::kUnsuitableCombination},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button + std::to_string(c.message));
        messages.Clear();
        view.List().SelectRows(c.selected);
        Press(c.button);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(c.message)});
        // A refusal must leave no progress text and post nothing.
        EXPECT_FALSE(host.progress);
        EXPECT_TRUE(host.posted.empty());
    }
}

TEST_F(AtEntViewTest, AclBatchMarksEachAccessPointAndGoesOnAfterAFailure) {
    // The station row plus the three dual-band access points; requests go out one at a time, the
    // first for .2.
    view.List().SelectRows({5, 1, 2, 3});
    Press("aclAutoAddButton");
    EXPECT_EQ(host.progress, Text(msg::kAddingAcl));
    ASSERT_EQ(host.posted.size(), 1U);
    EXPECT_EQ(PostedIp(0), "10.0.0.2");
    Answer(code::kStartAclAdd, "10.0.0.2", true);
    // A failure with kSetAgain does not stop the batch, so the request for .4 still follows.
    Answer(code::kStartAclAdd, "10.0.0.3", false, msg::kSetAgain);
    ASSERT_EQ(host.posted.size(), 3U);
    EXPECT_EQ(PostedIp(2), "10.0.0.4");
    // In a one-at-a-time batch each request waits for the restart (1); the parallel test expects
    // 0.
    EXPECT_EQ(std::get<ConsoleRequest>(host.posted[2]->request).waitForRestart, 1);
    EXPECT_TRUE(host.progress);
    Answer(code::kStartAclAdd, "10.0.0.4", true);
    EXPECT_FALSE(host.progress);
    EXPECT_TRUE(messages.shown().empty()) << "a failed access point shows only NG";
    // Rows 1 to 3 are marked by outcome, and the station row and the others stay blank.
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"", "OK", "NG", "OK", "", ""}));

    // A cancel stops the next batch with its message; a new batch clears the rows it runs.
    Press("aclAutoAddButton");
    // The new batch blanks only the row it is running (.2); .3 and .4 keep their old marks until
    // reached.
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"", "", "NG", "OK", "", ""}));
    // kCancelled ends the batch and is shown; no request for .3 follows, so there are four posts
    // in all.
    Answer(code::kStartAclAdd, "10.0.0.2", false, msg::kCancelled);
    EXPECT_FALSE(host.progress);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(msg::kCancelled)});
    EXPECT_EQ(host.posted.size(), 4U);
}

TEST_F(AtEntViewTest, RegistrationOfTheSelectedAccessPoint) {
    struct Case {
        int row;
        int kind;
        bool ok;
        int message;
        std::string mark;
    };
    // Row 0 is the single-band access point (kind 1) and succeeds. Row 1 is dual-band (kind 8) and
    // fails, which shows its message and marks the row NG.
    const Case cases[] = {
        {0, 1, true, 0, "OK"},
        {1, 8, false, msg::kAutoRegisterFailed, "NG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Cleared so that index 0 is this case's request.
        host.posted.clear();
        messages.Clear();
        view.List().SelectRows({c.row});
        Press("autoRegisterButton");
        EXPECT_EQ(host.progress, Text(msg::kAutoRegistering));
        ASSERT_EQ(host.posted.size(), 1U);
        const auto& request = std::get<AutoRegisterRequest>(host.posted[0]->request);
        EXPECT_EQ(request.console.kind, c.kind);
        Answer(code::kStartAutoRegister, request.console.ip, c.ok, c.message);
        EXPECT_FALSE(host.progress);
        EXPECT_EQ(view.List().Model().rows()[static_cast<std::size_t>(c.row)][kColumnResult],
                  c.mark);
        EXPECT_EQ(messages.Texts(),
                  c.ok ? std::vector<std::string>{} : std::vector<std::string>{Text(c.message)});
    }
    // A result for a device the batch does not know stops it with 105.
    view.List().SelectRows({0});
    Press("autoRegisterButton");
    Answer(code::kStartAutoRegister, "10.9.9.9", true);
    EXPECT_FALSE(host.progress);
    EXPECT_EQ(messages.Texts().back(), Text(msg::kNetworkFailed));
}

// Three access points at once: all go out together, none waits, and the
// confirmation at the end marks the one not seen "NG" without a message (a
// failed access point never stops an ACL batch).
TEST_F(AtEntViewTest, AParallelAclBatchConfirmsTheRestartsAtItsEnd) {
    host.batchWidth = 3;
    view.List().SelectRows({5, 1, 2, 3});
    Press("aclAutoAddButton");
    ASSERT_EQ(host.posted.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::get<ConsoleRequest>(host.posted[i]->request).waitForRestart, 0) << i;
    Answer(code::kStartAclAdd, "10.0.0.3", true);
    Answer(code::kStartAclAdd, "10.0.0.2", true);
    // The answers arrive out of order, and only after the third does the view post a restart
    // confirmation.
    Answer(code::kStartAclAdd, "10.0.0.4", false, msg::kSetAgain);
    ASSERT_EQ(host.posted.size(), 4U);
    ASSERT_EQ(host.posted[3]->code, code::kStartRestartConfirm);
    EXPECT_EQ(host.posted[3]->devices.size(), 2U) << "only the access points that restarted";
    EXPECT_TRUE(host.progress);

    // The confirmation names .3 as not seen, so its row turns NG even though its ACL add
    // succeeded; .4 stays NG from its own failure.
    auto notSeen = Result(code::kStartRestartConfirm, false, msg::kCheckConnection);
    notSeen->devices = {Device(kKindDualBandAccessPoint, "10.0.0.3", "0080451200a3")};
    view.Deliver(std::move(notSeen));
    EXPECT_EQ(ResultColumn(), (std::vector<std::string>{"", "OK", "NG", "NG", "", ""}));
    EXPECT_FALSE(host.progress);
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace skyvane
