#include "common/platform/path_text.h"
#include "common/platform/program_directory.h"
#include "common/text/cp932.h"
#include "common/ui/sibling_process.h"
#include "tests/support/temp_dir.h"

#include <QTest>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace kit {

void PrintTo(const ProgramEnd& end, std::ostream* out) {
    *out << (end.kind == ProgramEnd::Kind::NotStarted ? "not started"
             : end.kind == ProgramEnd::Kind::Crashed  ? "crashed"
                                                      : "exited " + std::to_string(end.exitCode));
}

namespace ui {
namespace {

// A program directory holding the stand-in child as "Cordivo" (a copy: Windows
// gives symbolic links only to administrators).
class SiblingProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(KIT_STAND_IN_CHILD, dir.path() / ProgramFileName("Cordivo"));
    }
    void ExitWith(int code) {
        std::filesystem::remove(dir.path() /
                                PathFromUtf8(PathToUtf8(ProgramFileName("Cordivo")) + ".kill"));
        dir.Write(PathToUtf8(ProgramFileName("Cordivo")) + ".exit", std::to_string(code));
    }
    void KilledBy(int signal) {
        dir.Write(PathToUtf8(ProgramFileName("Cordivo")) + ".kill", std::to_string(signal));
    }
    std::string Arguments() { return dir.Read(PathToUtf8(ProgramFileName("Cordivo")) + ".args"); }

    test::TempDir dir;
};

// POSIX's number of SIGKILL (Windows has no such signal; the stand-in ends
// there as a crashed program does whatever the number).
constexpr int kSigKill = 9;

TEST_F(SiblingProcessTest, WaitedChildGivesItsSignedExitCodeOrItsCrash) {
    // On POSIX a signal's number arrives where an exit code would: a child
    // killed by signal 9 must not read as one that exited with 9.
    const struct {
        int status;
        std::optional<int> signal;
        ProgramEnd expected;
    } cases[] = {
        {0, std::nullopt, ProgramEnd::Exited(0)},   {1, std::nullopt, ProgramEnd::Exited(1)},
        {-2, std::nullopt, ProgramEnd::Exited(-2)}, {9, std::nullopt, ProgramEnd::Exited(9)},
        {1, kSigKill, ProgramEnd::Crashed()},       {1, SIGTERM, ProgramEnd::Crashed()},
    };
    for (const auto& c : cases) {
        ExitWith(c.status);
        if (c.signal) {
            KilledBy(*c.signal);
        }
        EXPECT_EQ(RunSiblingAndWait(dir.path(), "Cordivo",
                                    {std::string("3"), std::string("192.168.0.5")}),
                  c.expected)
            << c.status << " " << c.signal.value_or(0);
        EXPECT_EQ(Arguments(), "3\n192.168.0.5\n");
    }
}

TEST_F(SiblingProcessTest, ArgumentsReachTheChildUntouchedByAnyShell) {
    ExitWith(0);
    ASSERT_EQ(RunSiblingAndWait(
                  dir.path(), "Cordivo",
                  {std::string("a b"), std::string("$(false)"), std::string("*"), std::string()}),
              ProgramEnd::Exited(0));
    EXPECT_EQ(Arguments(), "a b\n$(false)\n*\n\n");
}

// The kit may live in a folder of any name, and a path argument (a file the
// user chose) reaches the other program whole, whatever CP932 can hold; a
// text argument is CP932.
TEST(SiblingProcessFolders, AnyProgramFolderAndWholePathArguments) {
    for (const std::string& folder : test::kProgramFolderNames) {
        SCOPED_TRACE(folder);
        test::TempDir dir(folder);
        std::filesystem::copy_file(KIT_STAND_IN_CHILD, dir.path() / ProgramFileName("Cordivo"));
        const std::filesystem::path file = dir.path() / PathFromUtf8("josé の.ipc");
        ASSERT_EQ(
            RunSiblingAndWait(dir.path(), "Cordivo", {std::string("2"), file, Sjis("名前.ipc")}),
            ProgramEnd::Exited(0));
        EXPECT_EQ(dir.Read(PathToUtf8(ProgramFileName("Cordivo")) + ".args"),
                  "2\n" + PathToUtf8(file) + "\n名前.ipc\n");
    }
}

TEST_F(SiblingProcessTest, MissingProgramIsNotStarted) {
    EXPECT_EQ(RunSiblingAndWait(dir.path(), "Skyvane", {}), ProgramEnd{});
    SiblingProcess process;
    EXPECT_FALSE(process.Start(dir.path(), "Skyvane", {}));
    EXPECT_EQ(process.PollEnd(), ProgramEnd{});
}

TEST_F(SiblingProcessTest, PolledChildReportsItsEnd) {
    ExitWith(-2);
    SiblingProcess process;
    EXPECT_EQ(process.PollEnd(), ProgramEnd{}) << "nothing started yet";
    ASSERT_TRUE(process.Start(dir.path(), "Cordivo", {}));
    std::optional<ProgramEnd> end;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (end = process.PollEnd()).has_value(); }));
    EXPECT_EQ(end, ProgramEnd::Exited(-2));
}

// A withheld interrupt puts the child into a process group of its own, which
// the terminal's Ctrl-C (sent to the foreground group) does not reach.
TEST_F(SiblingProcessTest, AWithheldInterruptGivesTheChildItsOwnProcessGroup) {
#if defined(_WIN32)
    GTEST_SKIP() << "process groups and Ctrl-C by group are POSIX's";
#endif
    ExitWith(0);
    const struct {
        TerminalInterrupt interrupt;
        const char* group;
    } cases[] = {{TerminalInterrupt::Shared, "shared"}, {TerminalInterrupt::Withheld, "own"}};
    for (const auto& c : cases) {
        SiblingProcess process(c.interrupt);
        ASSERT_TRUE(process.Start(dir.path(), "Cordivo", {}));
        EXPECT_EQ(process.WaitForEnd(), ProgramEnd::Exited(0));
        EXPECT_EQ(dir.Read(PathToUtf8(ProgramFileName("Cordivo")) + ".group"), c.group);
    }
}

} // namespace
} // namespace ui
} // namespace kit
