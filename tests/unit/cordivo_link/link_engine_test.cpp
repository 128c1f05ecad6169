/*
 * Exercises LinkEngine, the state machine that runs a handset session, by feeding it requests,
 * handset messages and timer expiries and then checking the results it reports, the state it ends
 * in, the link calls it makes and the timers it leaves running. The fixture builds each engine
 * over one FakeLink that fills all three link roles, a LinkSession rooted in a temporary folder,
 * and a trace collector. Reach drives the engine into a chosen state through ordinary traffic and
 * then wipes the fake's record, so each case sees only the effects of its own stimulus.
 * Table-driven matrices cover requests, timers and messages by state. Further tests cover health
 * supervision timing, melody lists, name checks, transfer program outcomes, LAN cleanup and the
 * dispatch trace, all on virtual time driven through FakeLink::Advance.
 */
#include "common/platform/path_text.h"
#include "cordivo/link/link_engine.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/cordivo_link/fake_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kit {
namespace {

using test::FakeLink;
using test::Reply;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using S = LinkState;

// engine_ is declared after link_ and session_, so it is destroyed before the objects it was built
// over.
class LinkEngineTest : public ::testing::Test {
protected:
    // Must run before Reach or any stimulus. Replacing engine_ destroys the previous engine, and
    // the trace callback appends every dispatch line to trace_.
    void Make(LinkFlavor flavor) {
        // Kept so a test can tell which flavor the current engine was built with.
        flavor_ = flavor;
        // The program directory decides where the work folders go, so the folder paths tests
        // expect all sit under the temporary directory.
        session_.programDirectory = dir_.path();
        engine_ = std::make_unique<LinkEngine>(
            flavor, link_, link_, link_, session_, LinkTimings::For(flavor),
            [this](std::string_view line) { trace_.emplace_back(line); });
    }

    // Only count bounds the list. Slots past names.size() keep whatever an earlier call left in
    // them, so SetEntries({}) leaves count at 0 but leaves the old names in place.
    void SetEntries(std::vector<std::string> names) {
        session_.transfers.count = names.size();
        for (std::size_t i = 0; i < names.size(); ++i) {
            session_.transfers.names[i] = names[i];
            // Each entry's local path is the temporary directory joined with its name, so a test
            // can write or compare the file directly.
            session_.transfers.paths[i] = dir_.path() / names[i];
        }
    }

    // Brings the engine into `state` through ordinary traffic, then forgets
    // what that took.
    void Reach(S state) {
        // Every state but Idle starts with a connect request, which moves the engine to LoggingIn.
        if (state != S::Idle) {
            engine_->OnRequest({LINK_CONNECT, 0, 0});
        }
        // States past LoggingIn need an accepted login. The identifier set here is the one later
        // tests expect in folder names such as IPCL0123456789AB.
        if (state != S::Idle && state != S::LoggingIn) {
            HandsetMessage login = Reply(Command::LoginReply);
            login.identifier = "0123456789AB";
            engine_->OnMessage(login);
        }
        // One data entry is installed after login, so the transfer requests below have a file to
        // move.
        SetEntries({"dat_sys_0123456789AB.ini"});
        switch (state) {
        case S::ListWait:
            // A receive of kKindHandsetData first asks for the melody list, which is how ListWait
            // is reached. Kind 1 below goes straight to FetchWait.
            engine_->OnRequest({LINK_RECEIVE_FILES, kKindHandsetData, 0});
            break;
        case S::FetchWait:
        case S::FetchBody:
            engine_->OnRequest({LINK_RECEIVE_FILES, 1, 0});
            if (state == S::FetchBody) {
                engine_->OnMessage(Reply(Command::FetchReady));
            }
            break;
        case S::AnnounceWait:
        case S::SendBody:
            engine_->OnRequest({LINK_SEND_FILES, 1, 0});
            if (state == S::SendBody) {
                engine_->OnMessage(Reply(Command::AnnounceReady));
            }
            break;
        case S::LoggingOut:
            engine_->OnRequest({LINK_DISCONNECT, 0, 0});
            break;
        default:
            break;
        }
        // An ASSERT in a helper aborts only the helper. The calling test goes on, but it still
        // records the failure.
        ASSERT_EQ(engine_->state(), state);
        // Clearing the fake's record and the trace after reaching the state means expectations
        // count only what the tested stimulus causes.
        link_.Forget();
        trace_.clear();
    }

    // Lets `milliseconds` of virtual time pass in steps of at most a second;
    // the handset answers each health check within the step and nothing else.
    void PassAnsweringHealthChecks(std::int64_t milliseconds) {
        // The time is cut into steps of at most 1000 ms. For example, 5999 ms runs as five 1000 ms
        // steps and one 999 ms step.
        while (milliseconds > 0) {
            const std::int64_t step = std::min<std::int64_t>(milliseconds, 1000);
            // Remembers how many commands had been sent before this step, so only the commands the
            // step produced are looked at.
            const std::size_t before = link_.sent.size();
            link_.Advance(*engine_, step);
            for (std::size_t i = before; i < link_.sent.size(); ++i) {
                if (link_.sent[i].code == Command::Health) {
                    // The reply is delivered after Advance returns, at the end of the step in
                    // which the check went out.
                    engine_->OnMessage(Reply(Command::HealthReply));
                }
            }
            milliseconds -= step;
        }
    }

    test::TempDir dir_;
    // Reset by assignment at the start of each table row, so every case starts with fresh recorded
    // calls, results, sent commands and fake timers.
    FakeLink link_;
    LinkSession session_;
    LinkFlavor flavor_ = LinkFlavor::Serial;
    std::unique_ptr<LinkEngine> engine_;
    std::vector<std::string> trace_;
};

// Short aliases that keep the table rows on one line.
constexpr auto kSerial = LinkFlavor::Serial;
constexpr auto kLan = LinkFlavor::Lan;

// One row gives the engine flavor, the starting state and the request, then the results expected
// in order and the state expected afterwards. It can also name a command whose send should fail
// and say whether opening the link should fail.
struct RequestCase {
    LinkFlavor flavor;
    S from;
    std::uint32_t event;
    std::vector<std::string> results;
    S to;
    std::optional<Command> failingSend = std::nullopt;
    bool openFails = false;
};

// Each row builds a fresh fake and engine, so no state leaks between rows.
TEST_F(LinkEngineTest, RequestMatrix) {
    const std::vector<RequestCase> cases = {
        {kSerial, S::Idle, LINK_CONNECT, {}, S::LoggingIn},
        {kSerial, S::Idle, LINK_CONNECT, {"CONNECT 0 FF0A"}, S::Idle, std::nullopt, true},
        {kSerial, S::Idle, LINK_CONNECT, {"CONNECT 0 FF03"}, S::Idle, Command::Login},
        {kSerial, S::Idle, LINK_DISCONNECT, {"DISCONNECT 1 0"}, S::Idle},
        {kSerial, S::Idle, LINK_RECEIVE_FILES, {"RECEIVE 0 FF00"}, S::Idle},
        {kSerial, S::Idle, LINK_END, {}, S::Idle},
        {kSerial, S::LoggingIn, LINK_CONNECT, {"CONNECT 0 FF01"}, S::LoggingIn},
        {kSerial, S::LoggingIn, LINK_DISCONNECT, {"CONNECT 0 FF05"}, S::LoggingOut},
        {kSerial, S::LoggingIn, LINK_SEND_FILES, {"SEND 0 FF00"}, S::LoggingIn},
        {kSerial, S::LoggingIn, LINK_END, {"CONNECT 0 FF05"}, S::LoggingIn},
        {kSerial, S::Connected, LINK_CONNECT, {"CONNECT 0 FF01"}, S::Connected},
        {kSerial, S::Connected, LINK_DISCONNECT, {}, S::LoggingOut},
        {kSerial, S::Connected, LINK_DISCONNECT, {"DISCONNECT 0 FF03"}, S::Idle, Command::Logout},
        {kSerial,
         S::Connected,
         LINK_RECEIVE_FILES,
         {"RECEIVE 0 FF03"},
         S::Connected,
         Command::Fetch},
        // A first "0316" that cannot be written leaves the serial link without a session.
        {kSerial, S::Connected, LINK_SEND_FILES, {"SEND 0 FF03"}, S::Idle, Command::Announce},
        {kLan, S::Connected, LINK_SEND_FILES, {"SEND 0 FF03"}, S::Connected, Command::Announce},
        {kSerial, S::ListWait, LINK_END, {"RECEIVE 0 FF05"}, S::ListWait},
        {kSerial, S::FetchBody, LINK_DISCONNECT, {"RECEIVE 0 FF05"}, S::LoggingOut},
        {kSerial, S::AnnounceWait, LINK_RECEIVE_FILES, {"RECEIVE 0 FF00"}, S::AnnounceWait},
        {kLan, S::AnnounceWait, LINK_RECEIVE_FILES, {"RECEIVE 0 FF01"}, S::AnnounceWait},
        {kSerial, S::SendBody, LINK_DISCONNECT, {"SEND 0 FF05"}, S::LoggingOut},
        {kSerial, S::SendBody, LINK_END, {"SEND 0 FF05"}, S::SendBody},
        {kSerial, S::LoggingOut, LINK_DISCONNECT, {"DISCONNECT 0 FF01"}, S::Idle},
        {kLan, S::LoggingOut, LINK_DISCONNECT, {"DISCONNECT 0 FF05"}, S::LoggingOut},
        {kSerial, S::LoggingOut, LINK_END, {"DISCONNECT 0 FF05"}, S::LoggingOut},
        {kLan, S::LoggingOut, LINK_END, {}, S::LoggingOut},
        {kSerial, S::LoggingOut, LINK_CONNECT, {"CONNECT 0 FF01"}, S::LoggingOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "state " << static_cast<int>(c.from) << " event 0x" << std::hex << c.event);
        // Reset before Make, so the engine built for this row starts against an empty record.
        link_ = FakeLink();
        Make(c.flavor);
        Reach(c.from);
        // Open failures and failing sends are armed only after Reach, so the connect and login
        // inside Reach still succeed and only the tested request meets them.
        link_.openSucceeds = !c.openFails;
        if (c.failingSend) {
            link_.failingSends.insert(*c.failingSend);
        }
        // The request's second field is 1, the same kind that Reach uses for file transfers.
        engine_->OnRequest({c.event, 1, 0});
        EXPECT_THAT(link_.results, ElementsAreArray(c.results));
        EXPECT_EQ(engine_->state(), c.to);
        // ended() must be true after LINK_END in every state, even where LINK_END reports nothing,
        // as in the Idle row, and false after every other request.
        EXPECT_EQ(engine_->ended(), c.event == LINK_END);
    }
}

// sendsHealthCheck means both that the last command sent is Health and that the HealthReply timer
// is running afterwards.
struct TimerCase {
    LinkFlavor flavor;
    S from;
    LinkTimer timer;
    std::vector<std::string> results;
    S to;
    bool sendsHealthCheck = false;
};

TEST_F(LinkEngineTest, TimerMatrix) {
    // Short names for the four timers, used only to keep the rows readable.
    const auto T0 = LinkTimer::Reply, T1 = LinkTimer::Completion, T2 = LinkTimer::HealthReply,
               T3 = LinkTimer::HealthInterval;
    const std::vector<TimerCase> cases = {
        {kSerial, S::Idle, T3, {}, S::Idle},
        {kSerial, S::LoggingIn, T0, {"CONNECT 0 FF02"}, S::Idle},
        {kSerial, S::LoggingIn, T3, {}, S::LoggingIn},
        {kSerial, S::Connected, T3, {}, S::Connected, true},
        {kSerial, S::Connected, T2, {"LINK_LOST 0 FF04"}, S::Idle},
        {kSerial, S::Connected, T0, {}, S::Connected},
        {kSerial, S::ListWait, T0, {"RECEIVE 0 FF02"}, S::Connected},
        {kSerial, S::FetchWait, T2, {"LINK_LOST 0 FF04"}, S::Idle},
        {kSerial, S::FetchBody, T1, {"RECEIVE 0 FF02"}, S::Connected},
        {kSerial, S::FetchBody, T3, {}, S::FetchBody, true},
        {kSerial, S::AnnounceWait, T0, {"SEND 0 FF02"}, S::Connected},
        {kSerial, S::SendBody, T1, {"SEND 0 FF02"}, S::Connected},
        {kSerial, S::SendBody, T2, {"LINK_LOST 0 FF04"}, S::Idle},
        // While logging out a silent handset first gets a health check.
        {kSerial, S::LoggingOut, T0, {}, S::LoggingOut, true},
        {kSerial, S::LoggingOut, T2, {"DISCONNECT 0 FF02"}, S::Idle},
        {kSerial, S::LoggingOut, T3, {}, S::LoggingOut},
        {kLan, S::FetchBody, T1, {"RECEIVE 0 FF02"}, S::Connected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << static_cast<int>(c.from) << " timer "
                                          << static_cast<int>(c.timer));
        link_ = FakeLink();
        Make(c.flavor);
        Reach(c.from);
        // The timer is fired directly, without passing virtual time, so these rows test the
        // engine's reaction to a timer and not how long the timer runs.
        engine_->OnTimer(c.timer);
        EXPECT_THAT(link_.results, ElementsAreArray(c.results));
        EXPECT_EQ(engine_->state(), c.to);
        const bool healthSent = !link_.sent.empty() && link_.sent.back().code == Command::Health;
        EXPECT_EQ(healthSent, c.sendsHealthCheck);
        // A health check that went out without its reply timer running, or the other way round,
        // fails one of the two checks.
        EXPECT_EQ(link_.Running(LinkTimer::HealthReply), c.sendsHealthCheck);
    }
}

// For every state but Idle, a handset logout and a lost line must both end the session, stop every
// timer and leave the engine Idle.
TEST_F(LinkEngineTest, HandsetLogoutAndLineLostEndTheSessionInEveryState) {
    for (const S from : {S::LoggingIn, S::Connected, S::ListWait, S::FetchWait, S::FetchBody,
                         S::AnnounceWait, S::SendBody, S::LoggingOut}) {
        SCOPED_TRACE(static_cast<int>(from));
        for (const Command code : {Command::Logout, Command::LineLost}) {
            link_ = FakeLink();
            Make(kSerial);
            Reach(from);
            HandsetMessage message = Reply(code);
            // A reason of 7 shows that a Logout passes the handset's reason into the result, while
            // LineLost reports its own fixed code and ignores the reason.
            message.reason = 7;
            engine_->OnMessage(message);
            if (code == Command::Logout) {
                // On a handset logout the engine answers before it closes. After a lost line it
                // only closes.
                EXPECT_THAT(link_.calls, ElementsAre("send 0304", "close"));
                EXPECT_THAT(link_.results, ElementsAre("LINK_LOST 0 7"));
            } else {
                EXPECT_THAT(link_.calls, ElementsAre("close"));
                EXPECT_THAT(link_.results, ElementsAre("LINK_LOST 0 FF09"));
            }
            EXPECT_EQ(engine_->state(), S::Idle);
            // Checks timer values 0 to 3, which are the four timers used in TimerMatrix.
            for (int timer = 0; timer < 4; ++timer) {
                EXPECT_FALSE(link_.Running(static_cast<LinkTimer>(timer)));
            }
        }
    }
}

// Same shape as RequestCase, but the stimulus is a handset message, and every row runs on the
// serial flavor.
struct MessageCase {
    S from;
    HandsetMessage message;
    std::vector<std::string> results;
    S to;
    std::optional<Command> failingSend = std::nullopt;
};

// The reason given to Reply shows up in the result in hex. For example, 12 gives "CONNECT 0 C" and
// 0x21 gives "SEND 0 21".
TEST_F(LinkEngineTest, MessageMatrix) {
    const std::vector<MessageCase> cases = {
        {S::Idle, Reply(Command::LoginReply), {}, S::Idle},
        {S::LoggingIn, Reply(Command::LoginReply, false, 12), {"CONNECT 0 C"}, S::Idle},
        {S::LoggingIn, Reply(Command::HealthReply), {}, S::LoggingIn},
        {S::Connected, Reply(Command::FetchReady), {}, S::Connected},
        {S::ListWait, Reply(Command::MelodyListReply, false, 3), {"RECEIVE 0 3"}, S::Connected},
        // A "0311" that cannot be sent after the list ends the receive; the session goes on.
        {S::ListWait,
         Reply(Command::MelodyListReply),
         {"RECEIVE 0 FF03"},
         S::Connected,
         Command::Fetch},
        {S::FetchWait, Reply(Command::FetchReady, false, 5), {"RECEIVE 0 5"}, S::Connected},
        {S::FetchBody, Reply(Command::FetchDone, false, 9), {"RECEIVE 0 9"}, S::Connected},
        {S::AnnounceWait, Reply(Command::AnnounceReady, false, 4), {"SEND 0 4"}, S::Connected},
        {S::SendBody, Reply(Command::AnnounceDone), {"SEND 1 0"}, S::Connected},
        {S::SendBody, Reply(Command::AnnounceDone, false, 0x21), {"SEND 0 21"}, S::Connected},
        {S::LoggingOut, Reply(Command::LogoutReply), {"DISCONNECT 1 0"}, S::Idle},
        {S::LoggingOut, Reply(Command::LogoutReply, false, 2), {"DISCONNECT 0 2"}, S::Idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << static_cast<int>(c.from) << " code "
                                          << std::hex << static_cast<int>(c.message.code));
        link_ = FakeLink();
        Make(kSerial);
        Reach(c.from);
        // Failing sends are armed after Reach, like in RequestMatrix, so only the engine's
        // reaction to this message meets them.
        if (c.failingSend) {
            link_.failingSends.insert(*c.failingSend);
        }
        engine_->OnMessage(c.message);
        EXPECT_THAT(link_.results, ElementsAreArray(c.results));
        EXPECT_EQ(engine_->state(), c.to);
    }
}

// A successful login stores the identifier, names the handset folder as the program directory plus
// "IPCL" and the identifier, starts the health interval and leaves no reply timer running.
TEST_F(LinkEngineTest, LoginNamesTheWorkFoldersAndStartsHealthChecks) {
    Make(kSerial);
    Reach(S::Connected);
    EXPECT_EQ(session_.handsetIdentifier, "0123456789AB");
    EXPECT_EQ(session_.folders.handsetFolder, dir_.path() / "IPCL0123456789AB");
    EXPECT_TRUE(link_.Running(LinkTimer::HealthInterval));
    EXPECT_FALSE(link_.Running(LinkTimer::Reply));
}

// With health checks every 25 s, the first check goes out at exactly 25000 ms. The reply at 25 s
// lets the next check go at 50000 ms. That check is never answered, so the loss is reported 30 s
// later, at 80000 ms, which is 55 s after the last reply.
TEST_F(LinkEngineTest, HealthChecksEvery25SecondsAndASilentHandsetIsLostWithin55) {
    Make(kSerial);
    Reach(S::Connected);
    // One millisecond short of the interval, nothing has been sent yet.
    link_.Advance(*engine_, 24999);
    EXPECT_TRUE(link_.sent.empty());
    link_.Advance(*engine_, 1);
    ASSERT_EQ(link_.sent.size(), 1u);
    EXPECT_EQ(link_.sent[0].code, Command::Health);
    engine_->OnMessage(Reply(Command::HealthReply)); // last reply at 25 s
    link_.Advance(*engine_, 25000);
    EXPECT_EQ(link_.sent.size(), 2u);
    link_.Advance(*engine_, 29999);
    EXPECT_THAT(link_.results, IsEmpty());
    link_.Advance(*engine_, 1);
    EXPECT_THAT(link_.results, ElementsAre("LINK_LOST 0 FF04"));
    EXPECT_EQ(link_.now, 80000); // 55 s after the last reply
}

struct SilentHandsetCase {
    LinkFlavor flavor;
    std::uint32_t event;
    const char* result;
};

// Every file request of a transfer runs the reply timer: a handset that lets
// the request for the second file go unanswered, while it keeps answering
// health checks, ends the transfer 6 s later with a timeout, and the session
// goes on as after any failed transfer.
TEST_F(LinkEngineTest, AnUnansweredNextFileRequestEndsTheTransferAfterTheReplyTime) {
    const std::vector<SilentHandsetCase> cases = {
        {kSerial, LINK_RECEIVE_FILES, "RECEIVE 0 FF02"},
        {kLan, LINK_RECEIVE_FILES, "RECEIVE 0 FF02"},
        {kSerial, LINK_SEND_FILES, "SEND 0 FF02"},
        {kLan, LINK_SEND_FILES, "SEND 0 FF02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.flavor == kSerial ? "serial" : "LAN") << " 0x" << std::hex << c.event);
        link_ = FakeLink();
        Make(c.flavor);
        Reach(S::Connected);
        // Two entries are used so that the first file completes and the request for the second is
        // the one left unanswered.
        SetEntries({"a.ini", "b.ini"});
        engine_->OnRequest({c.event, 1, 0});
        const bool receiving = c.event == LINK_RECEIVE_FILES;
        engine_->OnMessage(Reply(receiving ? Command::FetchReady : Command::AnnounceReady));
        engine_->OnMessage(Reply(receiving ? Command::FetchDone : Command::AnnounceDone));
        // Confirms that the engine has asked for b.ini and is waiting on that request before the
        // silence begins.
        ASSERT_EQ(link_.sent.back().fileName, "b.ini");
        ASSERT_EQ(engine_->state(), receiving ? S::FetchWait : S::AnnounceWait);
        link_.Forget();

        // Still quiet at 5999 ms, and the timeout fires at the 6000th ms. The other results are
        // unchanged, because health checks keep being answered.
        PassAnsweringHealthChecks(5999);
        EXPECT_THAT(link_.results, IsEmpty());
        PassAnsweringHealthChecks(1);
        EXPECT_THAT(link_.results, ElementsAre(c.result));
        EXPECT_EQ(engine_->state(), S::Connected);
        if (c.flavor == kLan) { // the file already moved is taken back
            EXPECT_THAT(link_.calls, ::testing::Contains("ftp rm a.ini"));
        }

        // Ten quiet minutes later the session is still up and supervised.
        link_.Forget();
        // The sent list is not empty after ten minutes, which shows that health checks go on after
        // the failed transfer.
        PassAnsweringHealthChecks(600000);
        EXPECT_THAT(link_.results, IsEmpty());
        EXPECT_EQ(engine_->state(), S::Connected);
        EXPECT_FALSE(link_.sent.empty());
    }
}

// Runs for both receive kinds. They differ only in the folder the melodies are fetched into.
TEST_F(LinkEngineTest, ReceiveWithMelodyListFetchesEntriesThenAnnouncedMelodies) {
    for (const std::uint32_t kind : {kKindHandsetData, kKindMelodies}) {
        link_ = FakeLink();
        Make(kSerial);
        Reach(S::Connected);
        SetEntries({"dat_tel_0123456789AB.ini"});
        // A save is built beside the handset's folder; its melodies go there.
        session_.transfers.saveFolder = dir_.path() / "IPCL0123456789AB.partial";
        engine_->OnRequest({LINK_RECEIVE_FILES, kind, 0});
        HandsetMessage list = Reply(Command::MelodyListReply);
        // Seven names are offered after one data entry, but only five are taken, which gives six
        // transfers in all.
        list.melodyNames = {"m1.mld", "m2.mld", "m3.mld", "m4.mld", "m5.mld", "m6.mld", "m7.mld"};
        engine_->OnMessage(list);
        const TransferList& transfers = session_.transfers;
        ASSERT_EQ(transfers.count, 6u);
        EXPECT_EQ(transfers.melodyCount, 5u);
        const std::filesystem::path& folder =
            kind == kKindMelodies ? session_.folders.melodyFolder : transfers.saveFolder;
        // Index 5 holds the fifth melody, because index 0 is the data entry.
        EXPECT_EQ(transfers.paths[5], folder / "m5.mld");
        EXPECT_EQ(transfers.melodyPaths[0], folder / "m1.mld");
        // Each of the six entries takes one FetchReady and one FetchDone before the engine moves
        // on. After the last one it reports a single success.
        for (std::size_t i = 0; i < 6; ++i) {
            ASSERT_EQ(engine_->state(), S::FetchWait);
            engine_->OnMessage(Reply(Command::FetchReady));
            engine_->OnMessage(Reply(Command::FetchDone));
        }
        EXPECT_THAT(link_.results, ElementsAre("RECEIVE 1 0"));
        EXPECT_EQ(engine_->state(), S::Connected);
        std::vector<std::string> fetched;
        for (const auto& command : link_.sent) {
            if (command.code == Command::Fetch) {
                fetched.push_back(command.fileName);
            }
        }
        EXPECT_THAT(fetched, ElementsAre("dat_tel_0123456789AB.ini", "m1.mld", "m2.mld", "m3.mld",
                                         "m4.mld", "m5.mld"));
        // Each body moves with the port closed and is followed by the confirmation wait.
        EXPECT_EQ(link_.calls[2], "close");
        EXPECT_EQ(link_.calls[3], "program <" + PathToUtf8(transfers.paths[0]));
        EXPECT_EQ(link_.calls[4], "open");
    }
}

// Each bad name is tried twice: once inside a melody list and once as the login identifier. Both
// must be refused with no folder or transfer state left behind.
TEST_F(LinkEngineTest, NamesThatWouldLeaveTheKitFoldersAreRefused) {
    const std::vector<std::string> bad = {
        "../evil", "..", "a/b", "a\\b", "C:x", std::string("m\x01.mld"), ""};
    for (const auto& name : bad) {
        SCOPED_TRACE(name);
        link_ = FakeLink();
        Make(kSerial);
        Reach(S::Connected);
        // Starting with no entries means a count still at 0 proves that the refused list was not
        // partly applied.
        SetEntries({});
        engine_->OnRequest({LINK_RECEIVE_FILES, kKindHandsetData, 0});
        HandsetMessage list = Reply(Command::MelodyListReply);
        // A good name comes first, so the test also proves that one bad name rejects the whole
        // list.
        list.melodyNames = {"good.mld", name};
        engine_->OnMessage(list);
        EXPECT_THAT(link_.results, ElementsAre("RECEIVE 0 FF0B"));
        EXPECT_EQ(session_.transfers.count, 0u);
        EXPECT_EQ(link_.sent.back().code, Command::MelodyList); // nothing fetched

        link_ = FakeLink();
        Make(kSerial);
        Reach(S::LoggingIn);
        HandsetMessage login = Reply(Command::LoginReply);
        login.identifier = name;
        // Folders are cleared before the login, so an empty handset folder afterwards shows that
        // the refused login did not set it.
        session_.folders = {};
        engine_->OnMessage(login);
        EXPECT_THAT(link_.results, ElementsAre("CONNECT 0 FF0B"));
        EXPECT_EQ(engine_->state(), S::Idle);
        EXPECT_TRUE(session_.folders.handsetFolder.empty());
    }
    // A double-byte character whose second byte is 0x5C is not a separator.
    EXPECT_TRUE(IsSafeFileName("\x83\x5C.mld"));
}

// Each melody is fetched into a file of its name and sent back under it with
// the end marker after it: names that would share a file, or that a file
// would not keep, are refused once, at the list, before anything is fetched.
TEST_F(LinkEngineTest, MelodyNamesThatWouldNotStayTheirOwnFileAreRefused) {
    // A data entry's name, reused below to show that a melody may not take a data file's name.
    const std::string sys = "dat_sys_0123456789AB.ini";
    struct Case {
        const char* what;
        std::vector<std::string> melodies;
        bool refused;
    };
    // The last two rows are refused only where kWindowsPathRules holds. On other platforms those
    // names are accepted.
    const Case cases[] = {
        {"distinct names", {"a.mid", "b.mid"}, false},
        {"a repeated name", {"a.mid", "b.mid", "a.mid"}, true},
        {"the end marker's name", {"ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ"}, true},
        {"a data file's name", {sys}, true},
        {"no CP932 text", {"\x85\x40.mid"}, true},
        {"a character with two codes", {"\x87\x90.mid"}, true},
        {"names that differ in letter case", {"a.mid", "A.MID"}, kWindowsPathRules},
        {"a device name", {"CON.mid"}, kWindowsPathRules},
    };
    for (const std::uint32_t kind : {kKindHandsetData, kKindMelodies}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            link_ = FakeLink();
            Make(kSerial);
            Reach(S::Connected);
            SetEntries({sys});
            engine_->OnRequest({LINK_RECEIVE_FILES, kind, 0});
            HandsetMessage list = Reply(Command::MelodyListReply);
            list.melodyNames = c.melodies;
            engine_->OnMessage(list);
            if (c.refused) {
                EXPECT_THAT(link_.results, ElementsAre("RECEIVE 0 FF0B"));
                // A count of 1 means only the data entry remains, and the last sent command shows
                // that no fetch was started.
                EXPECT_EQ(session_.transfers.count, 1u);
                EXPECT_EQ(link_.sent.back().code, Command::MelodyList); // nothing fetched
                EXPECT_EQ(engine_->state(), S::Connected);
            } else {
                EXPECT_THAT(link_.results, IsEmpty());
                // An accepted list appends every melody after the data entry and starts fetching
                // the first entry.
                EXPECT_EQ(session_.transfers.count, 1u + c.melodies.size());
                EXPECT_EQ(engine_->state(), S::FetchWait);
            }
        }
    }
}

TEST_F(LinkEngineTest, MoreMelodiesThanTheListHoldsAreRefused) {
    Make(kSerial);
    Reach(S::Connected);
    // Eight entries leave no room for the five offered melodies, so the whole list is refused and
    // the count stays at 8.
    SetEntries({"1", "2", "3", "4", "5", "6", "7", "8"});
    engine_->OnRequest({LINK_RECEIVE_FILES, kKindHandsetData, 0});
    HandsetMessage list = Reply(Command::MelodyListReply);
    list.melodyNames = {"a", "b", "c", "d", "e"};
    engine_->OnMessage(list);
    EXPECT_THAT(link_.results, ElementsAre("RECEIVE 0 FF0B"));
    EXPECT_EQ(session_.transfers.count, 8u);
}

// The size given with the request, 4096, replaces the first file's real 10 bytes. The second file
// is announced with its real 300 bytes, and the file that does not exist is announced with no
// size.
TEST_F(LinkEngineTest, SerialAnnouncesExplicitSizeOnlyForTheFirstMelodyFile) {
    Make(kSerial);
    Reach(S::Connected);
    SetEntries({"a.mld", "b.mld", "missing.mld"});
    dir_.Write("a.mld", std::string(10, 'a'));
    dir_.Write("b.mld", std::string(300, 'b'));
    engine_->OnRequest({LINK_SEND_FILES, kKindMelodies, 4096});
    // Three rounds of AnnounceReady and AnnounceDone, one for each entry, end in one success even
    // though the third file does not exist.
    for (int i = 0; i < 3; ++i) {
        engine_->OnMessage(Reply(Command::AnnounceReady));
        engine_->OnMessage(Reply(Command::AnnounceDone));
    }
    EXPECT_THAT(link_.results, ElementsAre("SEND 1 0"));
    std::vector<std::optional<std::uint64_t>> sizes;
    for (const auto& command : link_.sent) {
        if (command.code == Command::Announce) {
            sizes.push_back(command.size);
        }
    }
    EXPECT_THAT(sizes, ElementsAre(4096u, 300u, std::nullopt));
}

// One row sets whether the transfer program succeeds and whether the port reopens afterwards, then
// gives the expected results and the final state.
struct ProgramCase {
    bool programSucceeds;
    bool reopenSucceeds;
    std::vector<std::string> results;
    S to;
};

// AnnounceReady runs the transfer program with the port closed and then reopens the port. A failed
// program reports a send failure and returns to Connected, and a failed reopen reports a lost link
// and goes Idle. When both fail, both results are reported in that order.
TEST_F(LinkEngineTest, TransferProgramOutcomes) {
    const std::vector<ProgramCase> cases = {
        {true, true, {}, S::SendBody},
        {false, true, {"SEND 0 FF08"}, S::Connected},
        {true, false, {"LINK_LOST 0 FF0A"}, S::Idle},
        {false, false, {"SEND 0 FF08", "LINK_LOST 0 FF0A"}, S::Idle},
    };
    for (const auto& c : cases) {
        link_ = FakeLink();
        Make(kSerial);
        Reach(S::AnnounceWait);
        link_.programSucceeds = c.programSucceeds;
        link_.openSucceeds = c.reopenSucceeds;
        engine_->OnMessage(Reply(Command::AnnounceReady));
        EXPECT_THAT(link_.results, ElementsAreArray(c.results));
        EXPECT_EQ(engine_->state(), c.to);
        // Health supervision resumes only if the port reopened, and the completion timer runs only
        // while a body is being sent.
        EXPECT_EQ(link_.Running(LinkTimer::HealthInterval), c.reopenSucceeds);
        EXPECT_EQ(link_.Running(LinkTimer::Completion), c.to == S::SendBody);
    }
}

// On LAN, a receive that fails on its second file removes the first file from the handset and
// deletes its local copy, then reports the handset's reason 8. A send that fails on its second
// announce removes both files already put.
TEST_F(LinkEngineTest, LanCleansUpAnAbandonedReceiveAndSend) {
    Make(kLan);
    Reach(S::Connected);
    SetEntries({"a.ini", "b.ini"});
    engine_->OnRequest({LINK_RECEIVE_FILES, 1, 0});
    engine_->OnMessage(Reply(Command::FetchReady));
    engine_->OnMessage(Reply(Command::FetchDone));
    engine_->OnMessage(Reply(Command::FetchReady));
    // Forgotten just before the failing reply, so link_.calls holds only the cleanup.
    link_.Forget();
    engine_->OnMessage(Reply(Command::FetchDone, false, 8));
    EXPECT_THAT(link_.calls,
                ElementsAre("ftp rm a.ini", "delete " + PathToUtf8(session_.transfers.paths[0])));
    EXPECT_THAT(link_.results, ElementsAre("RECEIVE 0 8"));

    link_.Forget();
    // The send reuses the same two entries and the same engine, now back in Connected after the
    // failed receive.
    engine_->OnRequest({LINK_SEND_FILES, 1, 0});
    engine_->OnMessage(Reply(Command::AnnounceReady));
    engine_->OnMessage(Reply(Command::AnnounceDone));
    engine_->OnMessage(Reply(Command::AnnounceReady, false, 6));
    EXPECT_THAT(link_.calls, ElementsAre("ftp put a.ini", "send 0316", "ftp put b.ini", "send 0316",
                                         "ftp rm a.ini", "ftp rm b.ini"));
    EXPECT_THAT(link_.results, ElementsAre("SEND 0 6"));
}

// Every dispatch writes a START line with the state before it and an END line with the state after
// it. Idle shows as STS=001 and LoggingIn as STS=002, as the connect from Idle shows.
TEST_F(LinkEngineTest, EveryDispatchIsTracedWithStateBeforeAndAfter) {
    Make(kSerial);
    engine_->OnRequest({LINK_CONNECT, 0, 0});
    engine_->OnTimer(LinkTimer::Reply);
    engine_->OnRequest({LINK_CONNECT, 0, 0});
    engine_->OnMessage(Reply(Command::LoginReply, false, 1));
    // On serial, requests are tagged THRD, timers TIME and handset messages LOCL. Requests and
    // timers are printed as eight hex digits and messages as four.
    EXPECT_THAT(trace_, ElementsAre("START USB_MATRIX_THRD:STS=001  MSG=0x10000001",
                                    "END   USB_MATRIX_THRD:STS=002  MSG=0x10000001",
                                    "START USB_MATRIX_TIME:STS=002  TIM=0x00000000",
                                    "END   USB_MATRIX_TIME:STS=001  TIM=0x00000000",
                                    "START USB_MATRIX_THRD:STS=001  MSG=0x10000001",
                                    "END   USB_MATRIX_THRD:STS=002  MSG=0x10000001",
                                    "START USB_MATRIX_LOCL:STS=002  MSG=0x0302",
                                    "END   USB_MATRIX_LOCL:STS=001  MSG=0x0302"));
    trace_.clear();
    Make(kLan);
    engine_->OnMessage(Reply(Command::LoginReply));
    // On LAN, a message is printed as eight hex digits. A LoginReply while Idle leaves the state
    // at 001.
    EXPECT_THAT(trace_, ElementsAre("START LAN_MATRIX_LOCL:STS=001  MSG=0x00000302",
                                    "END   LAN_MATRIX_LOCL:STS=001  MSG=0x00000302"));
}

// For every program folder name in the list, the work folders are the program directory, its
// TELBOOK, DATA, MELODY and MELODYWORK subfolders, and IPCL followed by the handset identifier.
TEST(WorkFolders, NamedAfterProgramDirectoryAndHandset) {
    namespace fs = std::filesystem;
    for (const std::string& folder : test::kProgramFolderNames) {
        SCOPED_TRACE(folder);
        // The folder name goes through PathFromUtf8, so names outside ASCII reach the path as the
        // same characters.
        const fs::path program = fs::path("/opt") / PathFromUtf8(folder);
        EXPECT_EQ(BuildWorkFolders(program, "0123456789AB"),
                  (WorkFolders{program, program / "TELBOOK", program / "DATA", program / "MELODY",
                               program / "MELODYWORK", program / "IPCL0123456789AB"}));
    }
#if defined(_WIN32)
    // A program directory that ends in a backslash gets no second separator before the handset
    // folder.
    EXPECT_EQ(PathToUtf8(BuildWorkFolders("C:\\tools\\", "0123456789AB")->handsetFolder),
              "C:\\tools\\IPCL0123456789AB");
#endif
    // An identifier that would climb out of the program directory, or that is not CP932 text,
    // yields no folders at all.
    EXPECT_FALSE(BuildWorkFolders("/opt/kit", "../x"));
    EXPECT_FALSE(BuildWorkFolders("/opt/kit", "\x83")); // not CP932 text
}

} // namespace
} // namespace kit
