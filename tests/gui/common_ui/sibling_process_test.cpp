#include "common/platform/path_text.h"
#include "common/platform/program_directory.h"
#include "common/text/cp932.h"
#include "common/ui/sibling_process.h"
#include "tests/support/temp_dir.h"

#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace kit::ui {
namespace {

// A program directory holding the stand-in child as "Cordivo".
class SiblingProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_symlink(KIT_STAND_IN_CHILD,
                                        dir.path() / ProgramFileName("Cordivo"));
    }
    void ExitWith(int code) {
        dir.Write(PathToUtf8(ProgramFileName("Cordivo")) + ".exit", std::to_string(code));
    }
    std::string Arguments() { return dir.Read(PathToUtf8(ProgramFileName("Cordivo")) + ".args"); }

    test::TempDir dir;
};

TEST_F(SiblingProcessTest, WaitedChildGivesItsSignedExitCode) {
    const struct {
        int status;
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {254, -2}};
    for (const auto& c : cases) {
        ExitWith(c.status);
        EXPECT_EQ(RunSiblingAndWait(dir.path(), "Cordivo",
                                    {std::string("3"), std::string("192.168.0.5")}),
                  c.expected)
            << c.status;
        EXPECT_EQ(Arguments(), "3\n192.168.0.5\n");
    }
}

TEST_F(SiblingProcessTest, ArgumentsReachTheChildUntouchedByAnyShell) {
    ExitWith(0);
    ASSERT_EQ(RunSiblingAndWait(
                  dir.path(), "Cordivo",
                  {std::string("a b"), std::string("$(false)"), std::string("*"), std::string()}),
              0);
    EXPECT_EQ(Arguments(), "a b\n$(false)\n*\n\n");
}

// The kit may live in a folder of any name, and a path argument (a file the
// user chose) reaches the other program whole, whatever CP932 can hold; a
// text argument is CP932.
TEST(SiblingProcessFolders, AnyProgramFolderAndWholePathArguments) {
    for (const std::string& folder : test::kProgramFolderNames) {
        SCOPED_TRACE(folder);
        test::TempDir dir(folder);
        std::filesystem::create_symlink(KIT_STAND_IN_CHILD,
                                        dir.path() / ProgramFileName("Cordivo"));
        const std::filesystem::path file = dir.path() / PathFromUtf8("josé の.ipc");
        ASSERT_EQ(
            RunSiblingAndWait(dir.path(), "Cordivo", {std::string("2"), file, Sjis("名前.ipc")}),
            0);
        EXPECT_EQ(dir.Read(PathToUtf8(ProgramFileName("Cordivo")) + ".args"),
                  "2\n" + PathToUtf8(file) + "\n名前.ipc\n");
    }
}

TEST_F(SiblingProcessTest, MissingProgramIsNotStarted) {
    EXPECT_EQ(RunSiblingAndWait(dir.path(), "Skyvane", {}), std::nullopt);
    SiblingProcess process;
    EXPECT_FALSE(process.Start(dir.path(), "Skyvane", {}));
    EXPECT_EQ(process.PollExitCode(), std::nullopt);
}

TEST_F(SiblingProcessTest, PolledChildReportsItsEnd) {
    ExitWith(254);
    SiblingProcess process;
    EXPECT_EQ(process.PollExitCode(), std::nullopt) << "nothing started yet";
    ASSERT_TRUE(process.Start(dir.path(), "Cordivo", {}));
    std::optional<int> exitCode;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (exitCode = process.PollExitCode()).has_value(); }));
    EXPECT_EQ(exitCode, -2);
}

} // namespace
} // namespace kit::ui
