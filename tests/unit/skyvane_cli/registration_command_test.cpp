/*
 * Drives RegistrationSession through one fixed search result and scripted answers, for both the
 * ACL batch and the single-device automatic registration. It then checks the lines on standard
 * output, the exit code and the end of standard error. Play keeps the order the session needs:
 * Begin must post exactly the search start, the search result follows, and each later step must
 * post one request until an exit code appears.
 */
#include "common/text/cp932.h"
#include "session_driver.h"
#include "skyvane/cli/registration_command.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"
#include "tests/support/device_records.h"

#include <gtest/gtest.h>
#include <sstream>

namespace skyvane::cli {
namespace {

using skyvane::test::Device;
using test::BatchResult;
using test::Message;
using test::SearchFound;

MessageBlockPtr Search() {
    return SearchFound({Device(kKindDualBandAccessPoint, "10.0.0.4", "0080451200a4"),
                        Device(kKindStation, "10.0.0.5", "0080451200c5"),
                        Device(kKindDualBandAccessPoint, "10.0.0.2", "0080451200a2"),
                        Device(kKindAccessPoint, "10.0.0.1", "0080451200a1"),
                        Device(kKindHandset, "10.0.0.6", "0080451200d6"),
                        Device(kKindDualBandAccessPoint, "10.0.0.3", "0080451200a3")});
}

// out and err are declared before session, so they already exist when the constructor hands them
// to the session.
struct Command {
    Command(RegistrationSession::Job job, std::vector<std::string> ips)
        : session(job, std::move(ips), out, err) {}

    std::ostringstream out, err;
    RegistrationSession session;

    // Feeds the search result, then answers each request the session posts
    // with the next of `answers` (ok, message); the exit code at the end.
    std::optional<int> Play(std::vector<std::pair<bool, int>> answers,
                            std::vector<std::string>* posted = nullptr) {
        const SessionStep begin = session.Begin();
        EXPECT_EQ(begin.posts.size(), 1U);
        EXPECT_EQ(begin.posts.front()->code, code::kStartSearch);
        SessionStep reaction = session.OnResult(*Search());
        std::size_t next = 0;
        while (!reaction.exitCode) {
            EXPECT_EQ(reaction.posts.size(), 1U);
            // Running out of answers, or getting no post, returns nullopt, which the exit-code
            // check then reports. The EXPECT above flags any post count other than one.
            if (reaction.posts.empty() || next == answers.size())
                return std::nullopt;
            const MessageBlock& request = *reaction.posts.front();
            // ACL requests carry the IP in a ConsoleRequest, while registration requests nest it
            // in the console of an AutoRegisterRequest.
            const std::string ip = request.code == code::kStartAclAdd
                                       ? std::get<ConsoleRequest>(request.request).ip
                                       : std::get<AutoRegisterRequest>(request.request).console.ip;
            if (posted)
                posted->push_back(ip);
            const auto [ok, message] = answers[next++];
            reaction = session.OnResult(*BatchResult(request.code, ip, ok, message));
        }
        return reaction.exitCode;
    }
};

TEST(RegistrationCommand, AclBatchLinesAndExitCodes) {
    struct Case {
        const char* name;
        std::vector<std::pair<bool, int>> answers;
        std::string lines;
        int exitCode;
        std::string messages;
    };
    const Case cases[] = {
        {"all added",
         {{true, 0}, {true, 0}, {true, 0}},
         "10.0.0.2 AP2 OK\n10.0.0.3 AP2 OK\n10.0.0.4 AP2 OK\n",
         0,
         ""},
        {"one refused: the batch goes on",
         {{true, 0}, {false, msg::kSetAgain}, {true, 0}},
         "10.0.0.2 AP2 OK\n10.0.0.3 AP2 NG\n10.0.0.4 AP2 OK\n",
         1,
         Message(msg::kSetAgain)},
        {"cancelled: the rest not reached",
         {{true, 0}, {false, msg::kCancelled}},
         "10.0.0.2 AP2 OK\n10.0.0.3 AP2 NG\n10.0.0.4 AP2 -\n",
         1,
         Message(msg::kCancelled)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Command run(RegistrationSession::Job::Acl,
                    {"10.0.0.4", "10.0.0.5", "10.0.0.2", "10.0.0.3"});
        std::vector<std::string> posted;
        EXPECT_EQ(run.Play(c.answers, &posted), c.exitCode);
        EXPECT_EQ(run.out.str(), c.lines);
        EXPECT_EQ(posted.front(), "10.0.0.2") << "list order";
        EXPECT_TRUE(run.err.str().ends_with(
            kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kAddingAcl)) + "\n" + c.messages));
    }
}

// Play checks that the search start was posted in every case, so the refusals with exit code 2
// come after the search, when the kinds are known. An address missing from the search gives exit
// code 1 instead.
TEST(RegistrationCommand, RefusalsAndTheRegistration) {
    struct Case {
        const char* name;
        RegistrationSession::Job job;
        std::vector<std::string> ips;
        std::vector<std::pair<bool, int>> answers;
        int exitCode;
        std::string lines;
        std::string lastMessage;
    };
    using Job = RegistrationSession::Job;
    const Case cases[] = {
        {"registration", Job::AutoRegister, {"10.0.0.1"}, {{true, 0}}, 0, "10.0.0.1 AP OK\n", ""},
        {"registration fails",
         Job::AutoRegister,
         {"10.0.0.2"},
         {{false, msg::kAutoRegisterFailed}},
         1,
         "10.0.0.2 AP2 NG\n",
         Message(msg::kAutoRegisterFailed)},
        {"a handset", Job::AutoRegister, {"10.0.0.6"}, {}, 2, "", Message(msg::kHandsetNotAllowed)},
        {"two rows",
         Job::AutoRegister,
         {"10.0.0.1", "10.0.0.2"},
         {},
         2,
         "",
         Message(msg::kSeveralSelected)},
        {"AP among them",
         Job::Acl,
         {"10.0.0.1", "10.0.0.2", "10.0.0.6"},
         {},
         2,
         "",
         Message(msg::kUnsuitableCombination)},
        {"not found",
         Job::Acl,
         {"10.0.0.6", "10.0.0.9"},
         {},
         1,
         "",
         Message(msg::kCheckConnection)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Command run(c.job, c.ips);
        EXPECT_EQ(run.Play(c.answers), c.exitCode);
        EXPECT_EQ(run.out.str(), c.lines);
        EXPECT_TRUE(run.err.str().ends_with(c.lastMessage)) << run.err.str();
    }
}

} // namespace
} // namespace skyvane::cli
